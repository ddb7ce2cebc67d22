#pragma once
// Windows created at start-up whose own parts are still to come: empty
// classes of their final names, one per line. Whoever builds one deletes its
// line here.
#include <QDialog>
#include <QWidget>








#include "Language/TfrmMenuText.h" // built

#include "Language/TfrmNewText.h" // built

#include "Language/TfrmENewText.h" // built

#include "Language/TfrmIList.h" // built







#include "Language/TfrmRadioGroup.h" // built

#include "editor/TfrmTimeZones.h" // built


#include "operators/TfrmSecCode.h" // built


#include "operators/TfrmPassword.h" // built

#include "operators/TfrmHdng.h" // built

