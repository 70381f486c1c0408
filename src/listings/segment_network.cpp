#include "listings/segment_network.h"

#include "case/helpers.h"
#include "listings/listing_kit.h"

namespace listings {

using casemodel::CaseData;

namespace {

// Segment 0 is the outside of the water body; the slot above Nseg is the whole water
// body, not a segment, so it shows no name either.
std::string SegmentName(const CaseData& data, int s) {
  return s >= 0 && s <= data.Nseg ? data.segments[s].name : std::string();
}

std::string TribTypeName(const casemodel::LabelTables& labels, int type) {
  const bool named = type >= 1 && type <= labels.NtribTypes && type < static_cast<int>(labels.tribTypeNames.size());
  return named ? labels.tribTypeNames[type] : std::string();
}

// A line's label, right-aligned in column 0, and its number, centred in column 1.
void PutLineStart(Listing& listing, const char* label, int number) {
  listing.PutText(0, label, Align::Right);
  listing.Put(1, number, "", Align::Center);
}

// One segment: its own line and its outflow, then the tributaries that enter it and the
// channels that leave it, each in case order.
void WriteSegment(Listing& listing, int s) {
  const Program& program = listing.program();
  const CaseData& data = program.caseData;
  const casemodel::Segment& segment = data.segments[s];

  listing.AddRows(2);
  PutLineStart(listing, "--------Segment:", s);
  listing.PutText(2, segment.name);

  listing.AddRows(1);
  PutLineStart(listing, "Outflow Segment:", segment.outflowSegment);
  listing.PutText(2, SegmentName(data, segment.outflowSegment));

  for (int t = 1; t <= data.Ntrib; ++t) {
    const casemodel::Tributary& trib = data.tributaries[t];
    if (trib.tribSegment != s) continue;
    listing.AddRows(1);
    PutLineStart(listing, "Tributary:", t);
    listing.PutText(2, trib.name);
    listing.PutText(3, "Type:", Align::Right);
    listing.PutText(4, TribTypeName(program.labels, trib.tribType));
  }

  for (int c = 1; c <= data.Npipe; ++c) {
    const casemodel::Channel& channel = data.channels[c];
    if (channel.fromSegment != s) continue;
    listing.AddRows(1);
    PutLineStart(listing, "Channel:", c);
    listing.PutText(2, channel.name);
    listing.PutText(3, " To Segment:", Align::Right);
    listing.PutText(4, casemodel::FormatRight(channel.toSegment, "00") + " " + SegmentName(data, channel.toSegment));
  }
}

}  // namespace

bool ListSegmentNetwork(Program& program) {
  // Outflows and channels to 0 leave the water body; the name stays in slot 0.
  program.caseData.segments[0].name = "Out of Reservoir";
  auto listing = Listing::Start(program, "Segment Network", "A4");
  if (!listing) return false;
  listing->PutText(0, "Segment & Tributary Network");
  listing->Cell(0).SetBold(true);
  for (int s = 1; s <= program.caseData.Nseg; ++s) WriteSegment(*listing, s);
  return true;
}

}  // namespace listings
