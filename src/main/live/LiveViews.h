#pragma once
// The live views: the status monitor, the inputs and tampers views (created
// at start-up) and the keypad monitor (created for one use).
#include "main/live/TKeyMonForm.h"
#include "main/live/TRealForm.h"
#include "main/live/TRealInp.h"
#include "main/live/TRealTmps.h"
