# Sets TILORA_EMBEDDED_IMAGES: the generated sources that embed artwork/images/*.png.
