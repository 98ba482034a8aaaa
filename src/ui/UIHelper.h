#pragma once

// The routine work of window code, in the namespace UIHelper. Main thread only.

#include "ui/helpers/Clones.h"
#include "ui/helpers/CountingNumbers.h"
#include "ui/helpers/Geometry.h"
#include "ui/helpers/Images.h"
#include "ui/helpers/Listeners.h"
#include "ui/helpers/Nodes.h"
#include "ui/helpers/Texts.h"
#include "ui/helpers/TimeTexts.h"
#include "ui/widgets/text/Truncation.h"
