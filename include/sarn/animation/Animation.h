// Animation: the time-based animation library.
//
// An animation is a plain function of time. Behaviours (Behavior.h) describe
// whatever changes: numbers with pointwise arithmetic, colours, shapes,
// regions, pictures. Combine and Turnable (Combine.h) lay values over one
// another and turn them about the origin; picToGraphic (Graphics.h) turns
// pictures into window graphics; animate and animateB (Animate.h) run a
// frame loop in a window of their own until the space bar or the close
// button ends it.
//
// Everything lives in namespace animation. Several names (time, lift0-lift3,
// translate, ell, shape, red, yellow, over, the comparison >) have namesakes
// in the reactive language, which are different operations on its own
// behaviour type.
#pragma once

#include "sarn/graphics/detail/require_cxx20.h"

#include "sarn/animation/Animate.h"
#include "sarn/animation/Behavior.h"
#include "sarn/animation/Combine.h"
#include "sarn/animation/Graphics.h"
#include "sarn/animation/Numeric.h"
#include "sarn/animation/Vocabulary.h"
