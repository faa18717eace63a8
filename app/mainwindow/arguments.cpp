// The main window's encoder argument list of a row, its codec names and the
// row's default script.
#include "app/mainwindow.h"

#include "platform/programfolder.h"
#include "profiles/profile_combos.h"
#include "rows/conversionjob.h"
#include "settings/encoderarguments.h"
#include "ui_mainwindow.h"

#include <QComboBox>

namespace {

// Captures the index, the current text and every item text of one combo box, so the argument
// builder sees the whole list and not only the choice.
ComboState stateOf(const QComboBox *box)
{
    ComboState state;
    state.index = box->currentIndex();
    state.text = box->currentText();
    state.items = profiles::itemTexts(box);
    return state;
}

// Folder under the program folder where ScriptNumbers reserves the script and watermark paths for
// new rows.
QString scriptFolder()
{
    return programfolder::path() + QStringLiteral("/tmp");
}

} // namespace

// Takes a fresh snapshot of the eleven encoder combo boxes on each call, so arguments are built
// from the combos as they stand at that moment.
SettingsSnapshot MainWindow::currentSettings() const
{
    SettingsSnapshot s;
    s.profileDevice = stateOf(ui->ProfileDevice);
    s.profileDetails = stateOf(ui->ProfileDetails);
    s.vcodec = stateOf(ui->Vcodec);
    s.vsize = stateOf(ui->VSize);
    s.vbitrate = stateOf(ui->VBitrate);
    s.vframeRate = stateOf(ui->VframeRate);
    s.vaspect = stateOf(ui->Vaspect);
    s.acodec = stateOf(ui->Acodec);
    s.asampleRate = stateOf(ui->ASamplerate);
    s.abitrate = stateOf(ui->ABitrate);
    s.achannels = stateOf(ui->AChannels);
    return s;
}

void MainWindow::buildItemArguments(QTreeWidgetItem &item, const RowArgumentInputs &in)
{
    ArgumentSources sources;
    // The row's stored argument list, empty for a new row, is handed to the builder as
    // previousArgs.
    sources.previousArgs = item.data(NameColumn, EncoderArgsRole).toStringList();
    sources.sourcePath = in.sourcePath;
    sources.sourceFrameSize = item.data(OriginalColumn, SourceFrameSizeRole).toString();
    // The folder and the name are joined with no separator inserted here.
    sources.outputPath = in.outputFolder + in.outputName;

    // The arguments are built from the combos and the row's sources, then stored on the row before
    // the aspect choice is shown.
    const BuiltArguments built = buildEncoderArguments(currentSettings(), sources);
    storeBuiltArguments(item, built);
    // Xvid's aspect choice belongs to this row: the list shows it only when the row is current.
    if (built.aspectIndexAfter >= 0 && &item == ui->treeWidget->currentItem())
        ui->Vaspect->setCurrentIndex(built.aspectIndexAfter);

    // A default script is made only while the row has no edit list, so a row already edited keeps
    // its edit list and script when its arguments are rebuilt.
    if (item.data(NameColumn, EditListRole).toStringList().isEmpty())
        writeDefaultScript(item, sources.sourcePath, in.durationExact);
}

void MainWindow::writeDefaultScript(QTreeWidgetItem &row, const QString &sourcePath,
                                    const QString &durationExact)
{
    // Created on the first default script and reused for every later row.
    if (!scriptNumbers)
        scriptNumbers = std::make_unique<avisynthscript::ScriptNumbers>(scriptFolder());
    const avisynthscript::ScriptNumbers::Reservation script = scriptNumbers->reserve();
    row.setData(NameColumn, EditListRole,
                avisynthscript::defaultEditList(sourcePath, script.scriptPath,
                                                script.watermarkPath));
    // When the reservation did not create the script, the row still gets its edit list pointing at
    // those paths, but no script is written.
    if (!script.created)
        return;

    avisynthscript::PluginPaths plugins;
    plugins.loadPlugin = loadPluginPath;
    plugins.importScript = importScriptPath;
    plugins.headerScript = headerScriptPath;
    avisynthscript::ScriptInputs in;
    in.sourcePath = sourcePath;
    in.sourceFrameSize = row.data(OriginalColumn, SourceFrameSizeRole).toString();
    in.channelsIndex = ui->AChannels->currentIndex();
    in.sampleRate = ui->ASamplerate->currentText();
    in.displayRatio = row.data(OriginalColumn, DisplayRatioRole).toString();
    in.durationExact = durationExact;
    avisynthscript::writeScript(script.scriptPath, avisynthscript::defaultScript(plugins, in));
}

// Logs each plugin file found and keeps the three paths that writeDefaultScript and the edit
// scripts read; scripts written before this runs use whatever those members held then.
void MainWindow::locateAvisynthPlugins()
{
    const avisynthscript::PluginPaths plugins =
        avisynthscript::locatePlugins(programfolder::path());
    for (const QString &file : plugins.files)
        appendToLog(file);
    importScriptPath = plugins.importScript;
    loadPluginPath = plugins.loadPlugin;
    headerScriptPath = plugins.headerScript;
}
