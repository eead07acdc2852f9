// Outside the view: may not include its header.
#include "state/Signal.h"
  #  include "view/PELView.h"
