# sources.avsi: how a conversion script opens its source.
# FFmpegSource2 opens any file FFmpeg reads; the video and audio readers come
# from the plug-in listed beside this script (zvfilters.plugin).

function FFmpegSource2(string source, int "atrack", int "seekmode", string "colorspace")
{
	atrack = Default(atrack, -2)
	seekmode = Default(seekmode, 1)
	colorspace = Default(colorspace, "")
	video = FFVideoSource(source, seekmode = seekmode, colorspace = colorspace)
	return (atrack == -2) ? video : AudioDub(video, FFAudioSource(source, track = atrack))
}
