/*
 * Writes the case as text through a FieldWriter and reads it back with a FieldReader, both in the
 * same section order: globals, options, coefficients, atmospheric loads, segments with their
 * internal-load and observed lines, tributaries, channels, land uses and notes. The writer and the
 * reader must change together, since the reader checks each line's field count against the
 * constants below. The counts of globals, options, coefficients and substances come from the
 * program's label tables and dictionary through CountsOf, never from the file. The segment,
 * tributary and channel counts are read from the file. A read parses into a fresh case and adopts
 * it only when every line has read.
 */
#include "case/case_file.h"

#include <algorithm>

#include "case/field_stream.h"
#include "case/file_replace.h"
#include "case/fresh_case.h"
#include "case/helpers.h"
#include "case/program.h"

namespace casemodel {

namespace {

// Header labels as the files have always spelled them.
constexpr const char* GlobalsLabel = "Global Parmameters";
constexpr const char* OptionsLabel = "Model Options";
constexpr const char* CoefficientsLabel = "Model Coefficients";
constexpr const char* AtmosphericLabel = "Atmospheric Loads";
constexpr const char* SegmentsLabel = "Segments";
constexpr const char* TributariesLabel = "Tributaries";
constexpr const char* LandUseAreasLabel = "LandUses";
constexpr const char* ChannelsLabel = "Channels";
constexpr const char* LandUsesLabel = "Land Use Export Categories";
constexpr const char* RunoffLabel = "Runoff";
constexpr const char* NotesLabel = "Notes";

// Every segment writes and reads these three lines, for substances 1 to 3, whatever the substance
// count is.
constexpr int InternalLoadLines = 3;  // conservative substance, total P, total N
constexpr int ObservedLines = 9;      // the observed inputs and their calibration factors

// The fields of each kind of line, as the writer puts them, for the reader to tell a
// line that lost or gained a field.
constexpr int HeaderFields = 2;         // count, label
constexpr int PairLineFields = 4;       // number, label, mean, CV
constexpr int OptionLineFields = 3;     // number, name, code
constexpr int ObservedLineFields = 6;   // number, name, observed mean and CV, factor mean and CV
constexpr int SegmentLineFields = 15;   // number, name, links, geometry, three pairs, spares
constexpr int TributaryLineFields = 8;  // number, name, segment, type, area, flow pair, spare
constexpr int ChannelLineFields = 8;    // number, name, from, to, two flow pairs

// The section counts of the label tables and the dictionary, kept within the records.
struct SectionCounts {
  int globals;
  int options;
  int coefficients;
  int substances;
};

// Each count is clamped to what its array can index from slot 1. For example, 12 globals become 9,
// because globalInputs has 10 slots and slot 0 is unused, and a negative count becomes 0.
SectionCounts CountsOf(const Program& program) {
  return {std::clamp<int>(program.labels.Nglobals, 0, 9), std::clamp<int>(program.dictionary.Noptions, 0, MaxOptions),
          std::clamp<int>(program.dictionary.ncoef, 0, MaxCoefficients),
          std::clamp<int>(program.labels.Nsubstances, 0, SubstanceSlots - 1)};
}

// The box names the cause on a line of its own: where the file went wrong, or why it
// could not be read at all.
void FailRead(Program& program, const std::string& cause) {
  // The flag is set before the box, so a caller that checks errorFlag afterwards sees the failure.
  program.log.errorFlag = 1;
  program.host->MessageBox("Input File Error\n" + cause, MessageIcon::Critical, "");
}

}  // namespace

std::string FormatCaseFile(const Program& program) {
  const CaseData& data = program.caseData;
  const LabelTables& labels = program.labels;
  const ModelDictionary& dictionary = program.dictionary;
  const SectionCounts n = CountsOf(program);
  // Clamped so that the header count and the number of rows written agree. A case holding an Nseg
  // beyond MaxSegments writes MaxSegments segments.
  const int nseg = std::clamp<int>(data.Nseg, 0, MaxSegments);
  const int ntrib = std::clamp<int>(data.Ntrib, 0, MaxTributaries);
  const int npipe = std::clamp<int>(data.Npipe, 0, MaxChannels);
  FieldWriter out;

  // A single field; the reader reads it as a one-field record and skips it.
  out.RawLine(std::string("Vers ") + ProgramVersion);
  out.RawLine(data.title);

  // The reader skips this count and loops over the program's count instead, so both sides must use
  // the same label tables.
  out.Integer(n.globals).Text(GlobalsLabel).EndLine();
  for (int g = 1; g <= n.globals; ++g) out.Integer(g).Text(labels.globalNames[g]).Pair(data.globalInputs[g]).EndLine();

  out.Integer(n.options).Text(OptionsLabel).EndLine();
  for (int o = 1; o <= n.options; ++o) {
    out.Integer(o).Text(dictionary.optionTexts[o][0]).Integer(data.modelOptions[o]).EndLine();
  }

  out.Integer(n.coefficients).Text(CoefficientsLabel).EndLine();
  for (int k = 1; k <= n.coefficients; ++k) {
    out.Integer(k).Text(dictionary.coefficientNames[k]).Pair(data.coefficients[k]).EndLine();
  }

  out.Integer(n.substances).Text(AtmosphericLabel).EndLine();
  for (int j = 1; j <= n.substances; ++j)
    out.Integer(j).Text(labels.substanceNames[j]).Pair(data.atmosLoads[j]).EndLine();

  out.Integer(nseg).Text(SegmentsLabel).EndLine();
  for (int s = 1; s <= nseg; ++s) {
    const Segment& seg = data.segments[s];
    // The segment line's 15 fields: number, name, outflow and group (2), geometry (3), three pairs
    // (6) and the two spares (2), so 1 + 1 + 2 + 3 + 6 + 2 = 15.
    out.Integer(s).Text(seg.name).Integer(seg.outflowSegment).Integer(seg.segmentGroup);
    out.RealNumber(seg.surfaceArea).RealNumber(seg.meanDepth).RealNumber(seg.length);
    out.Pair(seg.mixedLayerDepth).Pair(seg.hypolimneticThickness).Pair(seg.nonAlgalTurbidity);
    out.Integer(seg.spareInteger).RealNumber(seg.spareReal).EndLine();
    // The substance names here are labels only; the reader skips them.
    for (int j = 1; j <= InternalLoadLines; ++j) {
      out.Integer(s).Text(labels.substanceNames[j]).Pair(seg.internalLoads[j]).EndLine();
    }
    // One line per observed variable: its observed pair, then the calibration factor with the same
    // index.
    for (int v = 1; v <= ObservedLines; ++v) {
      out.Integer(s).Text(dictionary.variableNames[v]).Pair(seg.observed[v]).Pair(seg.calibrationFactors[v]).EndLine();
    }
  }

  out.Integer(ntrib).Text(TributariesLabel).EndLine();
  for (int t = 1; t <= ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    out.Integer(t).Text(trib.name).Integer(trib.tribSegment).Integer(trib.tribType);
    out.RealNumber(trib.drainageArea).Pair(trib.flow).RealNumber(trib.spareReal).EndLine();
    for (int j = 1; j <= n.substances; ++j)
      out.Integer(t).Text(labels.substanceNames[j]).Pair(trib.inflowConc[j]).EndLine();
    // Number, label and one area per land use make 2 + LandUseCount fields, the record size the
    // reader expects.
    out.Integer(t).Text(LandUseAreasLabel);
    for (int u = 1; u <= LandUseCount; ++u) out.RealNumber(trib.landUseAreas[u]);
    out.EndLine();
  }

  out.Integer(npipe).Text(ChannelsLabel).EndLine();
  for (int c = 1; c <= npipe; ++c) {
    const Channel& channel = data.channels[c];
    out.Integer(c).Text(channel.name).Integer(channel.fromSegment).Integer(channel.toSegment);
    out.Pair(channel.advectiveFlow).Pair(channel.exchangeFlow).EndLine();
  }

  // The count is the fixed LandUseCount; the reader skips it and always reads LandUseCount land
  // uses.
  out.Integer(LandUseCount).Text(LandUsesLabel).EndLine();
  for (int u = 1; u <= LandUseCount; ++u) {
    const LandUse& use = data.landUses[u];
    out.Integer(u).Text(use.name).EndLine();
    out.Integer(u).Text(RunoffLabel).Pair(use.runoff).EndLine();
    for (int j = 1; j <= n.substances; ++j)
      out.Integer(u).Text(labels.substanceNames[j]).Pair(use.exportConc[j]).EndLine();
  }

  // The notes follow as raw lines, one per note slot, so an empty note still takes its line.
  out.Text(NotesLabel).EndLine();
  for (int line = 1; line <= NoteLines; ++line) out.RawLine(data.notes[line]);
  return out.Bytes();
}

bool WriteCaseFile(const Program& program, const std::string& path) {
  return ReplaceFile(path, FormatCaseFile(program));
}

bool ParseCaseFile(const Program& program, std::string_view bytes, CaseData& data, std::string* cause) {
  const SectionCounts n = CountsOf(program);
  FieldReader in(bytes);
  try {
    // Each Record call states how many fields the next line should hold. The failure text uses
    // these counts to name a line that held a different number.
    in.Record(1);
    in.Skip();  // the version is never compared
    data.title = in.Line("the title");

    // The counts of these headers are not used: the program's own counts decide.
    in.Record(HeaderFields);
    in.Skip(2);
    for (int g = 1; g <= n.globals; ++g) {
      in.Record(PairLineFields);
      in.Skip(2);
      data.globalInputs[g] = in.Pair();
    }
    in.Record(HeaderFields);
    in.Skip(2);
    for (int o = 1; o <= n.options; ++o) {
      in.Record(OptionLineFields);
      in.Skip(2);
      data.modelOptions[o] = in.Integer();
    }
    in.Record(HeaderFields);
    in.Skip(2);
    for (int k = 1; k <= n.coefficients; ++k) {
      in.Record(PairLineFields);
      in.Skip(2);
      data.coefficients[k] = in.Pair();
    }
    in.Record(HeaderFields);
    in.Skip(2);
    for (int j = 1; j <= n.substances; ++j) {
      in.Record(PairLineFields);
      in.Skip(2);
      data.atmosLoads[j] = in.Pair();
    }

    in.Record(HeaderFields);
    // The count is read with its limit, so a segment count above MaxSegments fails the read before
    // any segment slot is touched.
    data.Nseg = in.Count(MaxSegments, "segments");
    in.Skip();
    for (int s = 1; s <= data.Nseg; ++s) {
      Segment& seg = data.segments[s];
      in.Record(SegmentLineFields);
      // After the number come the fields up to the two spares, then the spares themselves.
      in.Skip();
      ReadSegmentHead(in, seg);
      seg.spareInteger = in.Integer();
      seg.spareReal = in.RealNumber();
      for (int j = 1; j <= InternalLoadLines; ++j) {
        in.Record(PairLineFields);
        in.Skip(2);
        seg.internalLoads[j] = in.Pair();
      }
      for (int v = 1; v <= ObservedLines; ++v) {
        in.Record(ObservedLineFields);
        in.Skip(2);
        seg.observed[v] = in.Pair();
        seg.calibrationFactors[v] = in.Pair();
      }
    }

    in.Record(HeaderFields);
    data.Ntrib = in.Count(MaxTributaries, "tributaries");
    in.Skip();
    for (int t = 1; t <= data.Ntrib; ++t) {
      Tributary& trib = data.tributaries[t];
      in.Record(TributaryLineFields);
      in.Skip();
      trib.name = in.Text();
      trib.tribSegment = in.Integer();
      trib.tribType = in.Integer();
      trib.drainageArea = in.RealNumber();
      trib.flow = in.Pair();
      trib.spareReal = in.RealNumber();
      for (int j = 1; j <= n.substances; ++j) {
        in.Record(PairLineFields);
        in.Skip(2);
        trib.inflowConc[j] = in.Pair();
      }
      // Must match the writer's land-use line: number, label and the areas.
      in.Record(2 + LandUseCount);
      in.Skip(2);
      for (int u = 1; u <= LandUseCount; ++u) trib.landUseAreas[u] = in.RealNumber();
    }

    in.Record(HeaderFields);
    data.Npipe = in.Count(MaxChannels, "channels");
    in.Skip();
    for (int c = 1; c <= data.Npipe; ++c) {
      Channel& channel = data.channels[c];
      in.Record(ChannelLineFields);
      in.Skip();
      channel.name = in.Text();
      channel.fromSegment = in.Integer();
      channel.toSegment = in.Integer();
      channel.advectiveFlow = in.Pair();
      channel.exchangeFlow = in.Pair();
    }

    // The header count of the land uses is skipped, like the first four section counts.
    in.Record(HeaderFields);
    in.Skip(2);
    for (int u = 1; u <= LandUseCount; ++u) {
      LandUse& use = data.landUses[u];
      // The name line has just two fields; a name the writer wrote as one field stays one field.
      in.Record(2);  // number, name
      in.Skip();
      use.name = in.Text();
      in.Record(PairLineFields);
      in.Skip(2);
      use.runoff = in.Pair();
      for (int j = 1; j <= n.substances; ++j) {
        in.Record(PairLineFields);
        in.Skip(2);
        use.exportConc[j] = in.Pair();
      }
    }

    in.Record(1);
    in.Skip();  // "Notes"
    for (int line = 1; line <= NoteLines; ++line) data.notes[line] = in.Line("a note line");
  } catch (const FieldStreamError& error) {
    if (cause) *cause = error.what();
    return false;
  }
  return true;
}

void readlvc(Program& program, const std::string& path) {
  // Cleared here as well as in ReadCaseFileBytes, so that a failed file read still leaves the flag
  // at 1 and nothing else changed.
  program.log.errorFlag = 0;
  std::string bytes;
  if (const files::ReadResult read = ReadFileBytes(path, bytes); !read) {
    FailRead(program, files::FailureText(read, MaxCaseFileBytes));
    return;
  }
  ReadCaseFileBytes(program, bytes, path);
}

void ReadCaseFileBytes(Program& program, std::string_view bytes, const std::string& path) {
  program.log.errorFlag = 0;
  // Parsing into a fresh case keeps the current case whole when the bytes fail; only a complete
  // parse is adopted.
  const auto fresh = MakeFreshCase(program);
  std::string cause;
  if (!ParseCaseFile(program, bytes, fresh->caseData, &cause)) {
    FailRead(program, cause);
    return;
  }
  AdoptFreshCase(program, std::move(fresh->caseData));

  RunState& run = program.run;
  Host& host = *program.host;
  run.caseFile = path;
  run.caseFolder = GetFolder(path);
  // The results are cleared because they belong to the case just replaced. The host then empties
  // the output, rechecks the output destination and shows the status, in that order.
  program.resultsValid = 0;
  if (run.InDebugMode()) host.MessageBox("N3: clear output from readlvc in Module1", MessageIcon::None, "");
  host.ClearOutput();
  host.CheckOutputDest();
  host.ShowStatus("Ready");
}

}  // namespace casemodel
