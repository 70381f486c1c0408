#include "ui/chart_image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <QBuffer>
#include <QFontMetrics>
#include <QGraphicsItemGroup>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

namespace ui {

namespace {

// Values beyond these are not drawn: the axis arithmetic needs room around them.
constexpr double kLargestValue = 1e150;
constexpr double kSmallestLogValue = 1e-150;
// An error-bar extent at the single-precision maximum (or the shortest decimal of it, just
// above) stands for a bar beyond that range (the plot writes it for a factor that
// overflowed): it runs to the top of the axis and leaves the axis's extents to the
// other values and bars.
constexpr double kToTheEdge = std::numeric_limits<float>::max();
// Points beyond this many categories are not drawn.
constexpr size_t kMostCategories = 1000;
constexpr int kMostTicks = 12;
constexpr int kMostDecades = 12;
constexpr double kMarkerSize = 9;
// Labels turned on their side take at most this share of the picture's height.
constexpr double kLabelShare = 0.3;
// Upright labels a little too wide for their slot try these shares of the axis's font
// before they are turned.
constexpr double kSmallerLabelFonts[] = {0.9, 0.8};
// The chart labels a log axis from the first power of its base at or above its low end,
// which it finds through logarithms: a low end at a power below 1 comes out a rounding
// above it and loses its label. The axis starts this share lower.
constexpr double kBelowTheDecade = 1e-9;
constexpr double kCapHalfWidth = 4;
// Series sit side by side within their category, so that the bars do not cover each
// other.
constexpr double kSeriesSpacing = 0.16;

const QColor kSeriesColours[] = {QColor(31, 84, 160), QColor(196, 60, 40), QColor(40, 140, 70), QColor(120, 70, 150)};
const QScatterSeries::MarkerShape kSeriesShapes[] = {
    QScatterSeries::MarkerShapeCircle, QScatterSeries::MarkerShapeRectangle, QScatterSeries::MarkerShapeTriangle,
    QScatterSeries::MarkerShapeStar};

bool Drawable(double value, bool logScale) {
  return std::isfinite(value) && std::fabs(value) <= kLargestValue && (!logScale || value >= kSmallestLogValue);
}

// 1, 2 or 5 times a power of ten: a tick step that cuts span into at most ten steps.
double NiceStep(double span) {
  const double rough = span / (kMostTicks - 2);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  return 10 * power;
}

// One point with its error-bar ends; an end equal to the value draws no bar that way,
// a top of +infinity runs to the axis's top edge.
struct Point {
  double x;
  double y;
  double top;
  double bottom;
};

struct PlottedSeries {
  QString name;
  std::vector<Point> points;
};

// The series with their drawable points, side by side within each category; a series
// without a point has nothing to show, not even a legend entry.
std::vector<PlottedSeries> CollectSeries(const sheets::Chart& chart, bool logScale) {
  std::vector<PlottedSeries> plotted;
  const double count = static_cast<double>(chart.series.size());
  for (size_t k = 0; k < chart.series.size(); ++k) {
    const sheets::Series& series = chart.series[k];
    PlottedSeries one{QString::fromStdString(series.shownName), {}};
    const double offset = (static_cast<double>(k) - (count - 1) / 2) * kSeriesSpacing;
    for (size_t j = 0; j < std::min(series.values.size(), kMostCategories); ++j) {
      const double y = series.values[j];
      if (!Drawable(y, logScale)) continue;
      Point point{static_cast<double>(j) + offset, y, y, y};
      const double plus = j < series.errorPlus.size() ? series.errorPlus[j] : 0;
      const double minus = j < series.errorMinus.size() ? series.errorMinus[j] : 0;
      if (plus >= kToTheEdge) {
        point.top = std::numeric_limits<double>::infinity();
      } else if (plus > 0 && Drawable(y + plus, logScale)) {
        point.top = y + plus;
      }
      // A bar reaching 0 or below on a log axis ends at the axis.
      if (minus > 0 && Drawable(y - minus, false)) point.bottom = y - minus;
      one.points.push_back(point);
    }
    if (!one.points.empty()) plotted.push_back(std::move(one));
  }
  return plotted;
}

AxisRange RangeOf(const std::vector<PlottedSeries>& plotted, const sheets::ValueAxis& axis) {
  const bool logScale = axis.scaleType == sheets::ScaleType::Logarithmic;
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -std::numeric_limits<double>::infinity();
  for (const PlottedSeries& series : plotted) {
    for (const Point& point : series.points) {
      highest = std::max(highest, std::isfinite(point.top) ? point.top : point.y);
      if (!logScale || point.bottom > 0) lowest = std::min(lowest, point.bottom);
      lowest = std::min(lowest, point.y);
    }
  }
  const bool fixedMinimum = axis.minimum && Drawable(*axis.minimum, logScale);
  AxisRange range;
  if (logScale) {
    if (!std::isfinite(lowest)) lowest = highest = 1;
    range.low = fixedMinimum ? *axis.minimum : std::pow(10.0, std::floor(std::log10(lowest)));
    // The decade above the highest value, so that no point sits on the top edge.
    range.high = std::pow(10.0, std::floor(std::log10(std::max(highest, range.low))) + 1);
    if (!(range.high > range.low)) range.high = range.low * 10;
    return range;
  }
  if (!std::isfinite(lowest)) lowest = highest = 0;
  // An automatic linear axis starts at 0 for values above it.
  range.low = fixedMinimum ? *axis.minimum : std::min(0.0, lowest);
  range.high = std::max(highest, range.low);
  if (!(range.high > range.low)) range.high = range.low + 1;
  const double step = NiceStep(range.high - range.low);
  if (!fixedMinimum) range.low = std::floor(range.low / step) * step;
  range.high = range.low + (std::floor((range.high - range.low) / step) + 1) * step;
  return range;
}

// Chart building: the QChart lives in a QGraphicsScene that owns it and is rendered
// into the image, since a chart view that was never shown renders wrong.
class ChartPicture {
 public:
  ChartPicture(const sheets::Chart& chart, QSize size);
  QImage Render();
  DrawnAxes Labels() const;

 private:
  void BuildCategoryAxis();
  void SetCategoryLabels(bool turned);
  void Layout();
  void FitCategoryLabels();
  bool CategoryLabelsWhole() const;
  void BuildValueAxis();
  void BuildSeries();
  void DrawErrorBars(QPainter& painter);
  void DrawCrossing(QPainter& painter);
  double Clamp(double y) const { return std::clamp(y, range_.low, range_.high); }

  const sheets::Chart& source_;
  QSize size_;
  bool logScale_;
  QStringList categories_;
  std::vector<PlottedSeries> plotted_;
  AxisRange range_;
  QGraphicsScene scene_;
  QChart* chart_;  // owned by scene_
  QCategoryAxis* categoryAxis_ = nullptr;
  QFont labelsFont_;
  bool turned_ = false;
  QSet<QString> labels_;  // the category labels as given to the axis
  QAbstractAxis* valueAxis_ = nullptr;
  std::vector<QScatterSeries*> series_;
};

ChartPicture::ChartPicture(const sheets::Chart& chart, QSize size)
    : source_(chart), size_(size), logScale_(chart.valueAxis.scaleType == sheets::ScaleType::Logarithmic) {
  chart_ = new QChart;
  scene_.addItem(chart_);
  chart_->setAnimationOptions(QChart::NoAnimation);
  chart_->setDropShadowEnabled(false);
  chart_->setBackgroundRoundness(0);
  chart_->setTitle(QString::fromStdString(chart.title));
  QFont titleFont = chart_->titleFont();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
  chart_->setTitleFont(titleFont);
  chart_->legend()->setAlignment(Qt::AlignBottom);
  // The first series with categories names them; values beyond them get blank ones.
  for (const sheets::Series& series : chart.series) {
    if (!categories_.isEmpty()) break;
    for (const std::string& category : series.categories) {
      if (static_cast<size_t>(categories_.size()) == kMostCategories) break;
      categories_.append(QString::fromStdString(category));
    }
  }
  for (const sheets::Series& series : chart.series) {
    const size_t count = std::min(series.values.size(), kMostCategories);
    while (static_cast<size_t>(categories_.size()) < count) categories_.append(QString());
  }
  plotted_ = CollectSeries(chart, logScale_);
  range_ = RangeOf(plotted_, chart.valueAxis);
  BuildCategoryAxis();
  BuildValueAxis();
  BuildSeries();
  Layout();
  FitCategoryLabels();
}

// Upright labels while they fit their category's width, else turned on their side
// (FitCategoryLabels settles the labels that come near to fitting).
void ChartPicture::BuildCategoryAxis() {
  categoryAxis_ = new QCategoryAxis;
  categoryAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
  categoryAxis_->setStartValue(-0.5);
  categoryAxis_->setGridLineVisible(false);
  labelsFont_ = categoryAxis_->labelsFont();
  const QFontMetrics metrics(labelsFont_);
  int widest = 0;
  for (const QString& category : categories_) widest = std::max(widest, metrics.horizontalAdvance(category));
  const double slot = size_.width() * 0.8 / std::max<qsizetype>(1, categories_.size());
  SetCategoryLabels(widest > slot);
  categoryAxis_->setRange(-0.5, std::max<double>(0.5, static_cast<double>(categories_.size()) - 0.5));
  categoryAxis_->setTitleText(QString::fromStdString(source_.categoryTitle));
  chart_->addAxis(categoryAxis_, Qt::AlignBottom);
}

// The category labels upright, or turned on their side and cut to a part of the
// picture's height, at the axis's own font.
void ChartPicture::SetCategoryLabels(bool turned) {
  turned_ = turned;
  categoryAxis_->setLabelsFont(labelsFont_);
  categoryAxis_->setLabelsAngle(turned ? -90 : 0);
  categoryAxis_->setTruncateLabels(!turned);
  for (const QString& label : categoryAxis_->categoriesLabels()) categoryAxis_->remove(label);
  const QFontMetrics metrics(labelsFont_);
  const int longest = static_cast<int>(size_.height() * kLabelShare);
  labels_.clear();
  for (qsizetype j = 0; j < categories_.size(); ++j) {
    QString label = turned ? metrics.elidedText(categories_[j], Qt::ElideRight, longest) : categories_[j];
    // Labels must differ: a repeated name gets zero-width spaces, which show nothing.
    while (labels_.contains(label)) label += QChar(0x200B);
    labels_.insert(label);
    categoryAxis_->append(label, static_cast<double>(j) + 0.5);
  }
}

void ChartPicture::Layout() {
  chart_->setGeometry(QRectF(QPointF(0, 0), QSizeF(size_)));
  // The chart lays itself out on a posted event; the picture needs it now.
  if (QGraphicsLayout* layout = chart_->layout()) {
    layout->invalidate();
    layout->activate();
  }
}

// Upright labels that the chart had to shorten (the plot leaves them less room than a
// category's share of the picture) try a smaller font, and are turned on their side
// when even that cuts one.
void ChartPicture::FitCategoryLabels() {
  if (turned_ || CategoryLabelsWhole()) return;
  for (const double share : kSmallerLabelFonts) {
    QFont smaller = labelsFont_;
    smaller.setPointSizeF(labelsFont_.pointSizeF() * share);
    categoryAxis_->setLabelsFont(smaller);
    Layout();
    if (CategoryLabelsWhole()) return;
  }
  SetCategoryLabels(true);
  Layout();
}

// Whether every category label is drawn as given: the chart shortens an upright label
// that does not fit its place.
bool ChartPicture::CategoryLabelsWhole() const {
  const std::vector<DrawnLabel> drawn = Labels().categoryLabels;
  return std::all_of(drawn.begin(), drawn.end(),
                     [this](const DrawnLabel& label) { return labels_.contains(label.text); });
}

// The chart's axis labels are text items grouped per axis: those below the plot area
// are the categories', those left of it the values'.
DrawnAxes ChartPicture::Labels() const {
  DrawnAxes axes;
  axes.plotArea = chart_->plotArea();
  for (QGraphicsItem* item : scene_.items()) {
    const auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
    const QGraphicsItem* group = item->parentItem();
    if (!text || !text->isVisible() || !group || group->type() != QGraphicsItemGroup::Type) continue;
    DrawnLabel label{text->toPlainText(), text->sceneBoundingRect()};
    if (label.text.isEmpty()) continue;
    const QPointF centre = label.place.center();
    if (centre.x() < axes.plotArea.left()) {
      axes.valueLabels.push_back(std::move(label));
    } else if (centre.y() > axes.plotArea.bottom()) {
      axes.categoryLabels.push_back(std::move(label));
    }
  }
  std::sort(axes.categoryLabels.begin(), axes.categoryLabels.end(),
            [](const DrawnLabel& a, const DrawnLabel& b) { return a.place.center().x() < b.place.center().x(); });
  std::sort(axes.valueLabels.begin(), axes.valueLabels.end(),
            [](const DrawnLabel& a, const DrawnLabel& b) { return a.place.center().y() > b.place.center().y(); });
  return axes;
}

void ChartPicture::BuildValueAxis() {
  const bool minorTicks = source_.valueAxis.minorTickMark != sheets::kTickMarkNone;
  if (logScale_) {
    auto* axis = new QLogValueAxis;
    const double decades = std::log10(range_.high) - std::log10(range_.low);
    // Many decades get one label for every few of them.
    const double base = decades > kMostDecades ? std::pow(10.0, std::ceil(decades / kMostDecades)) : 10.0;
    axis->setBase(base);
    axis->setLabelFormat("%g");
    axis->setMinorTickCount(minorTicks && base == 10.0 ? -1 : 0);
    axis->setRange(range_.low * (1 - kBelowTheDecade), range_.high);
    valueAxis_ = axis;
  } else {
    auto* axis = new QValueAxis;
    const double step = NiceStep(range_.high - range_.low);
    axis->setRange(range_.low, range_.high);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(range_.low);
    axis->setTickInterval(step);
    axis->setLabelFormat("%g");
    axis->setMinorTickCount(minorTicks ? 4 : 0);
    valueAxis_ = axis;
  }
  valueAxis_->setMinorGridLineVisible(minorTicks);
  valueAxis_->setTitleText(QString::fromStdString(source_.valueAxis.title));
  chart_->addAxis(valueAxis_, Qt::AlignLeft);
}

void ChartPicture::BuildSeries() {
  for (size_t k = 0; k < plotted_.size(); ++k) {
    auto* series = new QScatterSeries;
    const size_t style = k % std::size(kSeriesColours);
    series->setName(plotted_[k].name);
    series->setMarkerShape(kSeriesShapes[style]);
    series->setMarkerSize(kMarkerSize);
    series->setColor(kSeriesColours[style]);
    series->setBorderColor(kSeriesColours[style].darker(130));
    for (const Point& point : plotted_[k].points) series->append(point.x, point.y);
    chart_->addSeries(series);
    series->attachAxis(chart_->axes(Qt::Horizontal).front());
    series->attachAxis(valueAxis_);
    series_.push_back(series);
  }
}

void ChartPicture::DrawErrorBars(QPainter& painter) {
  painter.save();
  painter.setClipRect(chart_->plotArea());
  for (size_t k = 0; k < plotted_.size(); ++k) {
    painter.setPen(QPen(kSeriesColours[k % std::size(kSeriesColours)], 1.2));
    for (const Point& point : plotted_[k].points) {
      if (point.top == point.y && point.bottom == point.y) continue;
      const bool bottomShown = point.bottom >= range_.low && (!logScale_ || point.bottom > 0);
      const QPointF top = chart_->mapToPosition(QPointF(point.x, Clamp(point.top)), series_[k]);
      const QPointF bottom =
          chart_->mapToPosition(QPointF(point.x, bottomShown ? Clamp(point.bottom) : range_.low), series_[k]);
      painter.drawLine(top, bottom);
      if (point.top != point.y && point.top <= range_.high) {
        painter.drawLine(top - QPointF(kCapHalfWidth, 0), top + QPointF(kCapHalfWidth, 0));
      }
      if (point.bottom != point.y && bottomShown) {
        painter.drawLine(bottom - QPointF(kCapHalfWidth, 0), bottom + QPointF(kCapHalfWidth, 0));
      }
    }
  }
  painter.restore();
}

// The category axis crosses the value axis where the chart says; at the minimum that is
// the plot's lower edge, already drawn.
void ChartPicture::DrawCrossing(QPainter& painter) {
  const std::optional<double>& crossesAt = source_.valueAxis.crossesAt;
  if (series_.empty() || !crossesAt || !Drawable(*crossesAt, logScale_) || *crossesAt <= range_.low ||
      *crossesAt >= range_.high) {
    return;
  }
  const QRectF area = chart_->plotArea();
  const double y = chart_->mapToPosition(QPointF(0, *crossesAt), series_.front()).y();
  painter.save();
  painter.setPen(QPen(Qt::darkGray, 1));
  painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
  painter.restore();
}

QImage ChartPicture::Render() {
  const QRectF bounds(QPointF(0, 0), QSizeF(size_));
  QImage image(size_, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  scene_.render(&painter, bounds, bounds);
  DrawCrossing(painter);
  DrawErrorBars(painter);
  painter.end();
  return image;
}

}  // namespace

AxisRange ValueAxisRange(const sheets::Chart& chart) {
  const bool logScale = chart.valueAxis.scaleType == sheets::ScaleType::Logarithmic;
  return RangeOf(CollectSeries(chart, logScale), chart.valueAxis);
}

namespace {

bool UsableSize(QSize size) {
  return size.width() > 0 && size.height() > 0 &&
         static_cast<long long>(size.width()) * size.height() <= kMaxChartPixels;
}

}  // namespace

QImage DrawChart(const sheets::Chart& chart, QSize size) {
  if (!UsableSize(size)) return {};
  return ChartPicture(chart, size).Render();
}

DrawnAxes DrawnAxisLabels(const sheets::Chart& chart, QSize size) {
  if (!UsableSize(size)) return {};
  return ChartPicture(chart, size).Labels();
}

std::vector<unsigned char> PngBytes(const QImage& image) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return {bytes.begin(), bytes.end()};
}

}  // namespace ui
