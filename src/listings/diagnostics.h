#pragma once
// Diagnostics listing on "Diagnostics" (anchor A4): each segment's predicted values, and
// in its second form the observed values, with CVs and percentile ranks in the
// reference dataset of the key sheet; needs a valid run.

#include "case/program.h"

namespace listings {

// The percentile (0..1) of x in the log-normal reference distribution of that geometric
// mean and log standard deviation: 0.5 when x equals the mean, 0 when x, the mean or
// the standard deviation is not positive.
double RankAgainstDataset(double x, double geometricMean, double logSd);

// kind 0: predicted values only; kind 1: predicted and observed values. Fills its
// template sheet; false when the template has no such sheet. Delivers nothing itself.
bool ListDiagnostics(casemodel::Program& program, int kind);

}  // namespace listings
