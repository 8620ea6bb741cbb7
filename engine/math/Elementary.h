#pragma once
// The engine's own sine, cosine, arc tangent and power for whatever feeds the game's state.
// The C libraries round these differently (the page's and the desktop's part after a few hundred
// frames of the same replay), so these use only IEEE arithmetic, which every platform rounds
// alike: a float argument is taken to double, the series run in double and the result is rounded
// to float once, so it is almost always the float nearest the true value, and never more than one
// step from it. Sound and drawing may keep the library's; sqrt and fmod are exact everywhere.
namespace ft {

float sin(float x);
float cos(float x);
float tan(float x);
float atan(float x);
float atan2(float y, float x);
float asin(float x);
float acos(float x);
// x to the power y, with the C library's answers for zeros, infinities and negative bases.
float pow(float x, float y);
// sqrt(x * x + y * y) without overflow or underflow on the way.
float hypot(float x, float y);

}  // namespace ft
