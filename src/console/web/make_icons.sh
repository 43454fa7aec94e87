#!/bin/sh
# Draws the page's icons (committed, so that the build needs no ImageMagick): the garden's
# walls and stakes, the snake and an egg, in the game's grey on black. Run from this folder.
set -e
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf  # fonts-dejavu-core
convert -size 512x512 xc:black -fill '#aaaaaa' \
  -draw 'rectangle 40 40 472 72' -draw 'rectangle 40 40 72 472' \
  -draw 'rectangle 440 40 472 472' -draw 'rectangle 40 440 472 472' \
  -draw 'rectangle 150 150 172 172' -draw 'rectangle 340 150 362 172' \
  -draw 'rectangle 150 340 172 362' -draw 'rectangle 340 340 362 362' \
  -font "$font" -pointsize 96 -fill '#cccccc' -annotate +92+292 'OOO☺' -annotate +222+410 '☻' \
  -strip icon-512.png
convert icon-512.png -resize 192x192 -strip icon-192.png
# The maskable icon: the same picture within the middle 80 % circle that every mask keeps,
# on the black that fills the rest, so that an installed icon gets no white frame.
convert icon-512.png -resize 60% -gravity center -background black -extent 512x512 -strip icon-maskable-512.png
