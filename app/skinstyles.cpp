/*
 * Builds the style sheets that give combo boxes and header check boxes their skin pictures. Each
 * state has its own picture: normal, hover, pressed, open and disabled. Editable and non-editable
 * combos use separate rule sets.
 */
#include "app/skinstyles.h"

QString comboSkinStyleSheet()
{
    // Each border-image is cut 5, 30, 5 and 5 pixels from its edges, and the matching border-width
    // draws those edges unscaled, with the 30-pixel right edge holding the arrow area. The
    // negative padding pulls the text into the border area, and the height is fixed at 22 pixels.
    // A rule with two states, such as :!editable:hover, is more specific than one with a single
    // state, so for a non-editable list it takes precedence over the plain :hover picture.
    // Disabled lists also grey their text.
    return QStringLiteral(
        "QComboBox{border-width:5px 30px 5px 5px;"
        "border-image:url(skins/default/combobox.png) 5 30 5 5;"
        "padding:-5px -25px -5px -4px;min-height:22px;max-height:22px;min-width:40px;}\n"
        "QComboBox:pressed{border-image:url(skins/default/combo_pressed_c.png) 5 30 5 5;"
        "border-width:5px 30px 5px 5px;}\n"
        "QComboBox:on{border-image:url(skins/default/combo_hover_c.png) 5 30 5 5;"
        "border-width:5px 30px 5px 5px;}\n"
        "QComboBox:hover{border-image:url(skins/default/combobox_h.png) 5 30 5 5;"
        "border-width:5px 30px 5px 5px;}\n"
        "QComboBox:disabled{border-image:url(skins/default/combo_disabled_c.png) 5 30 5 5;"
        "border-width:5px 30px 5px 5px;color:#c5c5c5;}\n"
        "QComboBox:!editable{border-width:5px 30px 5px 5px;"
        "border-image:url(skins/default/combobox.png) 5 30 5 5;padding:-5px -25px -5px -1px;}\n"
        "QComboBox:!editable:on{border-width:5px 30px 5px 5px;"
        "border-image:url(skins/default/combobox.png) 5 30 5 5;}\n"
        "QComboBox:!editable:hover{border-image:url(skins/default/combobox_h.png) 5 30 5 5;"
        "border-width:5px 30px 5px 5px;}\n"
        "QComboBox:!editable:pressed{border-image:url(skins/default/combobox_p.png) 5 30 5 5;"
        "border-width:5px 30px 5px 5px;}\n"
        "QComboBox:!editable:disabled{border-image:url(skins/default/combobox_d.png) 5 30 5 5;"
        "border-width:5px 30px 5px 5px;color:#c5c5c5;}\n"
        "QComboBox::drop-down{subcontrol-origin:border;subcontrol-position:right;width:22px;"
        "border-left-style:solid;}\n"
        "QComboBox::down-arrow{image:url(skins/default/combobox_arrow_c.png);margin-left:-4px;}\n"
        "QComboBox::down-arrow:hover{image:url(skins/default/combobox_arrow_h.png);}\n"
        "QComboBox::down-arrow:pressed{image:url(skins/default/combobox_arrow_p.png);}\n"
        "QComboBox::down-arrow:disabled{image:url(skins/default/combobox_arrow_d.png);}\n"
        "QComboBox::down-arrow:!editable{image:url(skins/default/combobox_arrow.png);"
        "margin-left:-4px;}\n"
        "QComboBox::down-arrow:!editable:hover{image:url(skins/default/combobox_arrow_h.png);}\n"
        "QComboBox::down-arrow:!editable:pressed{image:url(skins/default/combobox_arrow_p.png);}\n"
        "QComboBox::down-arrow:!editable:disabled{image:url(skins/default/combobox_arrow_d.png);"
        "margin-left:-4px;}\n");
}

QString headerCheckBoxStyleSheet()
{
    // One indicator picture per check state and interaction, with the indeterminate state included
    // for the header box.
    return QStringLiteral(
        "QCheckBox::indicator:indeterminate{image:url(skins/default/checkbox_indeterminate.png);}\n"
        "QCheckBox::indicator:indeterminate:disabled{"
        "image:url(skins/default/checkbox_indeterminate_d.png);}\n"
        "QCheckBox::indicator:unchecked{image:url(skins/default/checkbox_unchecked.png);}\n"
        "QCheckBox::indicator:unchecked:hover{image:url(skins/default/checkbox_unchecked_h.png);}\n"
        "QCheckBox::indicator:unchecked:pressed{image:url(skins/default/checkbox_unchecked_p.png);}\n"
        "QCheckBox::indicator:unchecked:disabled{image:url(skins/default/checkbox_unchecked_d.png);}\n"
        "QCheckBox::indicator:checked{image:url(skins/default/checkbox_checked.png);}\n"
        "QCheckBox::indicator:checked:hover{image:url(skins/default/checkbox_checked_h.png);}\n"
        "QCheckBox::indicator:checked:pressed{image:url(skins/default/checkbox_checked_p.png);}\n"
        "QCheckBox::indicator:checked:disabled{image:url(skins/default/checkbox_checked_d.png);}\n");
}
