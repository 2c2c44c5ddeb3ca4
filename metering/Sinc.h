#pragma once

// sin(x)/x, with the removable singularity at 0 filled in. Pure; any thread.
double Sinc(double x);
