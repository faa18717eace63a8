# HEADER.avs: helper functions that every conversion script of Zavizov imports.
# The scripts call them after their "#User parameters" block.

# Converts a clip to the named colour space ("YV12" or "YUY2").
function SWScale(clip c, string "colorspace")
{
	colorspace = Default(colorspace, "YV12")
	return (colorspace == "YUY2") ? c.ConvertToYUY2() : c.ConvertToYV12()
}

# Marks the clip with its display aspect ratio (width / height, e.g. 1.778).
function DisplayRatio(clip c, float ratio)
{
	global ClipDisplayRatio = (ratio > 0.0) ? ratio : Float(c.Width) / c.Height
	return c
}

# Fits the clip into width x height keeping its display aspect ratio, filling the
# rest with black bars.
function ResizeLetterBox(clip c, int width, int height)
{
	ratio = Float(c.Width) / c.Height
	fitW = (Float(width) / height > ratio) ? Round(height * ratio / 4) * 4 : width
	fitH = (Float(width) / height > ratio) ? height : Round(width / ratio / 2) * 2
	padX = (width - fitW) / 2 / 2 * 2
	padY = (height - fitH) / 2 / 2 * 2
	return c.BicubicResize(fitW, fitH).AddBorders(padX, padY, width - fitW - padX, height - fitH - padY)
}
