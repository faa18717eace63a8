// The argument lists the program builds from its shipped profiles, rewritten for a
// run, are all accepted by the helper's option parser.
#include "helpers/zumo-08/dialect.h"
#include "profiles/catalogue.h"
#include "profiles/profile_loader.h"
#include "queue/batch_arguments.h"
#include "settings/encoderarguments.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <QtTest>

namespace {

bool hasEncoder(const std::string &name, bool video)
{
    // Used as parseDialect's encoder check: true only when libavcodec has an encoder of that name
    // for the media type asked for.
    const AVCodec *codec = avcodec_find_encoder_by_name(name.c_str());
    return codec && codec->type == (video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO);
}

ComboState combo(const profiles::SettingList &list, int index)
{
    ComboState c;
    c.items = list.items;
    c.index = index;
    // QStringList::value gives an empty string for an index out of range, so index -1 yields empty
    // text.
    c.text = list.items.value(index);
    return c;
}

std::vector<std::string> toStd(const QStringList &list)
{
    std::vector<std::string> out;
    for (const QString &s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace

class TestZumo08ProgramLists final : public QObject
{
    Q_OBJECT
private slots:
    // Every format's defaults, and each choice of each settings list around them,
    // on a video source and on an audio-only one, before and after the run's rewrite.
    void everyShippedProfileIsAccepted()
    {
        // Each format in the catalogue has a profile file, loaded from the source tree's data
        // folder; the test fails if one does not load.
        for (const catalogue::Format *f = catalogue::formatsBegin(); f != catalogue::formatsEnd(); ++f) {
            const QString path = QStringLiteral(ZV_SOURCE_DIR "/data/profile/") + QString::fromUtf8(f->profileFile);
            const profiles::LoadedProfile profile = profiles::readProfileFile(path);
            QVERIFY2(profile.loaded, qPrintable(path));
            // Formats whose key falls in the audio-only hundred get an empty aspect list and an
            // aspect index of -1.
            const bool video = f->key / 100 != catalogue::audioOnlyCategory;

            SettingsSnapshot base;
            base.vcodec = combo(profile.vcodec, profile.vcodec.current);
            base.vsize = combo(profile.vsize, profile.vsize.current);
            base.vbitrate = combo(profile.vbitrate, profile.vbitrate.current);
            base.vframeRate = combo(profile.vframeRate, profile.vframeRate.current);
            base.acodec = combo(profile.acodec, profile.acodec.current);
            base.asampleRate = combo(profile.asampleRate, profile.asampleRate.current);
            base.abitrate = combo(profile.abitrate, profile.abitrate.current);
            base.achannels = combo(profile.achannels, profile.achannels.current);
            profiles::SettingList aspects;
            if (video)
                aspects.items = QStringList{"default", "4:3", "16:9"};
            // Video formats start on "default".
            base.vaspect = combo(aspects, video ? 0 : -1);

            QVector<SettingsSnapshot> variants{base};
            // Pairs each snapshot field with the settings list that fills it, so the loop below
            // can set any field through a member pointer.
            const std::pair<ComboState SettingsSnapshot::*, const profiles::SettingList *> lists8[] = {
                {&SettingsSnapshot::vcodec, &profile.vcodec},         {&SettingsSnapshot::vsize, &profile.vsize},
                {&SettingsSnapshot::vbitrate, &profile.vbitrate},     {&SettingsSnapshot::vframeRate, &profile.vframeRate},
                {&SettingsSnapshot::vaspect, &aspects},               {&SettingsSnapshot::acodec, &profile.acodec},
                {&SettingsSnapshot::asampleRate, &profile.asampleRate}, {&SettingsSnapshot::abitrate, &profile.abitrate},
                {&SettingsSnapshot::achannels, &profile.achannels}};
            // One list changes at a time while the others keep their defaults, so a profile with 3
            // codecs and 4 sizes adds 3 + 4 variants to the base, not every combination.
            for (const auto &list : lists8)
                for (int i = 0; i < list.second->items.size(); ++i) {
                    SettingsSnapshot s = base;
                    s.*list.first = combo(*list.second, i);
                    variants << s;
                }

            for (const SettingsSnapshot &s : variants)
                for (const QString &frameSize : {QString("640x480"), QString()}) {
                    ArgumentSources sources;
                    // The spaces in the paths check that each path stays a single argument.
                    sources.sourcePath = "/media/in put.avi";
                    sources.sourceFrameSize = frameSize;
                    sources.outputPath = "/media/out/in put." + QString::fromUtf8(f->label).toLower();
                    const QStringList built = buildEncoderArguments(s, sources).args;
                    // The list as rewritten for a run is checked as well as the list as built.
                    const QStringList run = batch::argumentsForRun(built, {"1", "0", "1"}, false);
                    for (const QStringList &args : {built, run}) {
                        const zumo::DialectResult r = zumo::parseDialect(toStd(args), hasEncoder);
                        QVERIFY2(r.ok, qPrintable(QString::fromUtf8(f->profileFile) + ": "
                                                  + QString::fromStdString(r.error) + ": " + args.join(' ')));
                        // The parser must find the same output path the list was built with.
                        QCOMPARE(QString::fromStdString(r.request.output), sources.outputPath);
                    }
                }
        }
    }
};

// The test needs no display.
QTEST_GUILESS_MAIN(TestZumo08ProgramLists)
#include "test_program_lists.moc"
