#pragma once

#include <QString>

// The look of the skinned combo boxes of the profile strip and the settings dialog.
QString comboSkinStyleSheet();

// The look of the check box on the file list's header: one picture per state.
QString headerCheckBoxStyleSheet();
