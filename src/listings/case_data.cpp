#include "listings/case_data.h"

#include "listings/listing_kit.h"

namespace listings {

using casemodel::CaseData;
using casemodel::MeanCv;

namespace {

// Mean in column, CV in the next one, on the line of listRow.
void PutMeanCv(Listing& listing, int column, const MeanCv& value) {
  listing.Put(column, value.mean);
  listing.Put(column + 1, value.cv);
}

// The dictionary's text of an option's code; "" for a code the option does not offer.
std::string OptionText(const casemodel::ModelDictionary& dictionary, int option, int code) {
  const auto& texts = dictionary.optionTexts[option];
  const int choices = dictionary.choiceCount[option];
  if (code < 0 || code >= choices || code + 1 >= static_cast<int>(texts.size())) return {};
  return texts[code + 1];
}

// Notes, global inputs, atmospheric loads and options into the rows of header_in_top;
// returns b, the row of the global-input and option headings.
int WriteTop(Listing& listing) {
  const Program& program = listing.program();
  const CaseData& data = program.caseData;
  listing.PasteHeader("header_in_top", 0);
  for (int i = 1; i <= casemodel::NoteLines; ++i) {
    listing.AddRows(1);
    listing.PutText(1, data.notes[i]);
    // A note is one line: it runs over the cells to its right instead of wrapping.
    listing.Cell(1).SetWrapText(false);
  }
  const int b = listing.Row() + 2;
  for (int g = casemodel::AveragingPeriod; g <= casemodel::StorageGain; ++g) {
    listing.SetRow(b + g);
    PutMeanCv(listing, 2, data.globalInputs[g]);
  }
  for (int k = 1; k <= program.labels.Nsubstances; ++k) {
    listing.SetRow(b + 6 + k);
    PutMeanCv(listing, 2, data.atmosLoads[k]);
  }
  for (int o = 1; o <= program.dictionary.Noptions; ++o) {
    listing.SetRow(b + o);
    const int code = data.modelOptions[o];
    listing.Put(9, code, "", Align::Center);
    listing.PutText(10, OptionText(program.dictionary, o, code));
  }
  return b;
}

// One line per segment under the segment headings of header_in_top; listRow ends on the
// last line written (the headings' last row when there is no segment).
void WriteSegments(Listing& listing, int firstRow) {
  const CaseData& data = listing.program().caseData;
  listing.SetRow(firstRow - 1);
  for (int s = 1; s <= data.Nseg; ++s) {
    const casemodel::Segment& segment = data.segments[s];
    listing.AddRows(1);
    listing.Put(0, s, "", Align::Center);
    listing.PutText(1, segment.name);
    listing.Put(3, segment.outflowSegment);
    listing.Put(4, segment.segmentGroup);
    listing.Put(5, segment.surfaceArea);
    listing.Put(6, segment.meanDepth);
    listing.Put(7, segment.length);
    PutMeanCv(listing, 8, segment.mixedLayerDepth);
    PutMeanCv(listing, 10, segment.hypolimneticThickness);
    PutMeanCv(listing, 12, segment.nonAlgalTurbidity);
    for (int k = casemodel::ConservativeSubstance; k <= casemodel::TotalN; ++k) {
      PutMeanCv(listing, 12 + 2 * k, segment.internalLoads[k]);
    }
  }
}

// A block two rows below the last row written: its heading, then records 1..count from
// three rows below its top, each numbered and centred in column 0. listRow ends on the
// last row written, which is the heading's last row for a block without records.
template <typename WriteRecord>
void WriteBlock(Listing& listing, const char* block, int count, WriteRecord writeRecord) {
  const int top = listing.Row() + 2;
  listing.PasteHeader(block, top);
  listing.SetRow(top + 2);
  for (int i = 1; i <= count; ++i) {
    listing.AddRows(1);
    listing.Put(0, i, "", Align::Center);
    writeRecord(i);
  }
}

double TotalLandUseArea(const CaseData& data) {
  double total = 0;
  for (int t = 1; t <= data.Ntrib; ++t) {
    for (int u = 1; u <= casemodel::LandUseCount; ++u) total += data.tributaries[t].landUseAreas[u];
  }
  return total;
}

double TotalRunoff(const CaseData& data) {
  double total = 0;
  for (int u = 1; u <= casemodel::LandUseCount; ++u) total += data.landUses[u].runoff.mean;
  return total;
}

// Observed water quality, calibration factors, tributaries and, where the case has
// them, land-use areas, channels and land-use export.
void WriteRecordBlocks(Listing& listing) {
  const Program& program = listing.program();
  const CaseData& data = program.caseData;
  const int substances = program.labels.Nsubstances;

  WriteBlock(listing, "header_in_obswq", data.Nseg, [&](int s) {
    for (int k = 1; k <= casemodel::MetalimneticO2Depletion; ++k) {
      PutMeanCv(listing, 2 * k - 1, data.segments[s].observed[k]);
    }
  });
  WriteBlock(listing, "header_in_calibfactors", data.Nseg, [&](int s) {
    for (int k = 1; k <= casemodel::ModFactor; ++k) {
      PutMeanCv(listing, 2 * k - 1, data.segments[s].calibrationFactors[k]);
    }
  });
  WriteBlock(listing, "header_in_tribs", data.Ntrib, [&](int t) {
    const casemodel::Tributary& trib = data.tributaries[t];
    listing.PutText(1, trib.name);
    listing.Put(3, trib.tribSegment);
    listing.Put(4, trib.tribType);
    listing.Put(5, trib.drainageArea);
    PutMeanCv(listing, 6, trib.flow);
    for (int k = 1; k <= substances; ++k) PutMeanCv(listing, 2 * k + 6, trib.inflowConc[k]);
  });
  if (TotalLandUseArea(data) > 0) {
    WriteBlock(listing, "header_in_areas", data.Ntrib, [&](int t) {
      const casemodel::Tributary& trib = data.tributaries[t];
      listing.PutText(1, trib.name);
      for (int u = 1; u <= casemodel::LandUseCount; ++u) listing.Put(u + 2, trib.landUseAreas[u]);
    });
  }
  if (data.Npipe > 0) {
    WriteBlock(listing, "header_in_transport", data.Npipe, [&](int c) {
      const casemodel::Channel& channel = data.channels[c];
      listing.PutText(1, channel.name);
      listing.Put(3, channel.fromSegment);
      listing.Put(4, channel.toSegment);
      PutMeanCv(listing, 5, channel.advectiveFlow);
      PutMeanCv(listing, 7, channel.exchangeFlow);
    });
  }
  if (TotalRunoff(data) > 0) {
    WriteBlock(listing, "header_in_export", casemodel::LandUseCount, [&](int u) {
      const casemodel::LandUse& use = data.landUses[u];
      listing.PutText(1, use.name);
      PutMeanCv(listing, 3, use.runoff);
      for (int k = 1; k <= substances; ++k) PutMeanCv(listing, 2 * k + 3, use.exportConc[k]);
    });
  }
}

// The coefficient values beside the names that header_in_last carries; listRow stays on
// the block's top.
void WriteCoefficients(Listing& listing) {
  const Program& program = listing.program();
  listing.AddRows(2);
  listing.PasteHeader("header_in_last", listing.Row());
  for (int c = 1; c <= program.dictionary.ncoef; ++c) {
    const MeanCv& coefficient = program.caseData.coefficients[c];
    listing.Cell(3, c).SetValue(coefficient.mean);
    listing.Cell(4, c).SetValue(coefficient.cv);
  }
}

}  // namespace

bool ListCaseData(Program& program) {
  auto listing = Listing::Start(program, "Case Data", "A3");
  if (!listing) return false;
  const int b = WriteTop(*listing);
  WriteSegments(*listing, b + program.dictionary.Noptions + 5);
  WriteRecordBlocks(*listing);
  WriteCoefficients(*listing);
  return true;
}

}  // namespace listings
