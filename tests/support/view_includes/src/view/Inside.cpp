// Inside the view: may.
#include "view/PELView.h"
