/*
 * Hands out the program's single CalibrationState, creating it empty in the shared pointer on the
 * first call.
 */
#include "studies/calibration_state.h"

#include <memory>

namespace studies {

CalibrationState& Calibration(casemodel::Program& program) {
  if (!program.calibration) program.calibration = std::make_shared<CalibrationState>();
  return *program.calibration;
}

}  // namespace studies
