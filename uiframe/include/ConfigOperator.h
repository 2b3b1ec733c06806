#include "WorkspaceConfig.h"
