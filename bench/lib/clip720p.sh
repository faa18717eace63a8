# Sourced by the preview benchmarks: writes the 20 s 1280x720 30 fps H.264/AAC file they play.
make_clip720p() {
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc2=s=1280x720:r=30:d=20" -f lavfi -i "sine=f=440:d=20:sample_rate=48000" \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -b:v 3M -c:a aac -b:a 128k -shortest "$1"
}
