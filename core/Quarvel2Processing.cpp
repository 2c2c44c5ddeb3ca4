// Interim pass-through until the metering engine is wired in (owned by the metering work).
#include "core/Quarvel2.h"

void Quarvel2::InitMeterState() {}
void Quarvel2::ApplyMeterMode() {}
void Quarvel2::RedesignRedNeedles() {}
void Quarvel2::RequestReset() {}
double Quarvel2::GetMaxReadout(int) const { return -144.0; }
void Quarvel2::ClearMaxReadout(int) {}
void Quarvel2::OnReset() {}
void Quarvel2::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  IPlugBase::ProcessBlock(inputs, outputs, nFrames);
}
