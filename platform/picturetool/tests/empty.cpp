// Holds nothing; the library exists to carry rendered pictures.
