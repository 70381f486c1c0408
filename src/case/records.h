#pragma once
// Insert, delete, copy and clear of the segment, tributary and channel records.
// Segment insert and delete renumber every link that holds a segment number.
// A record number outside the slots the table holds makes the call a no-op. Insert
// takes 0..count (after record 0: the new record comes first), delete 1..count.

namespace casemodel {

struct Program;
struct CaseData;

enum RecordOperation : int { DeleteRecord = 0, InsertRecord = 1 };

void InsertDeleteSegment(Program& program, int s, int operation);
void CopySegment(CaseData& data, int from, int to);
void ClearSegment(CaseData& data, int s);

void InsertDeleteTributary(Program& program, int t, int operation);
void CopyTributary(CaseData& data, int from, int to);
void ClearTributary(CaseData& data, int t);

void CopyChannel(CaseData& data, int from, int to);
void ClearChannel(CaseData& data, int c);

}  // namespace casemodel
