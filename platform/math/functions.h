#pragma once
// Elementary functions that give the same bits on every IEEE-754 machine
// and compiler: written with + - x / and sqrt only, none of them fused, so a
// game replayed in another build takes the same paths. Angles in radians.
// Double versions are within about 1 ulp (see math.h); float versions are
// worked in double and rounded once, so nearly always correctly rounded.

namespace platform {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Asin(double x);
double Acos(double x);
double Atan(double x);
double Atan2(double y, double x);
double Exp(double x);
double Exp2(double x);
double Ln(double x);
double Log2(double x);
double Pow(double x, double y);

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);
float Exp(float x);
float Exp2(float x);
float Ln(float x);
float Log2(float x);
float Pow(float x, float y);

// sqrt(x^2 + y^2), summed in double, where no float can overflow.
float Hypot(float x, float y);

}  // namespace platform
