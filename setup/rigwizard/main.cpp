// rigwizard: the server installer (see rigwizard/rigwizard_dlg.h).

#include "rigwizard/rigwizard_app.h"

int main(int argc, char** argv) { return rigwizard::RunRigwizard(argc, argv); }
