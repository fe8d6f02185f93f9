// Walks a GIF's blocks as a decoder does, so that bytes inside compressed pictures that happen to
// look like a block are never read as one.

function skipSubBlocks(bytes, at) {
  let position = at;
  while (position < bytes.length && bytes[position] !== 0) position += bytes[position] + 1;
  return position + 1;
}

function tableSize(packed) {
  return packed & 0x80 ? 3 * 2 ** ((packed & 0x07) + 1) : 0;
}

/** The loop count (the NETSCAPE2.0 block's repeat value) and every frame delay of a GIF file. */
export function gifTiming(bytes) {
  if (bytes.subarray(0, 3).toString('latin1') !== 'GIF') throw new Error('not a GIF file');
  const delays = [];
  let loop = null;
  let at = 13 + tableSize(bytes[10]);
  while (at < bytes.length) {
    const introducer = bytes[at];
    if (introducer === 0x3b) return { delays, loop };
    if (introducer === 0x21) {
      const label = bytes[at + 1];
      if (label === 0xf9) delays.push(bytes[at + 4] | (bytes[at + 5] << 8));
      if (label === 0xff && bytes.subarray(at + 3, at + 14).toString('latin1') === 'NETSCAPE2.0') loop = bytes[at + 16] | (bytes[at + 17] << 8);
      at = skipSubBlocks(bytes, at + 2);
    } else if (introducer === 0x2c) {
      // Image descriptor, its own colour table, the LZW code size, then the picture's sub-blocks.
      at = skipSubBlocks(bytes, at + 10 + tableSize(bytes[at + 9]) + 1);
    } else {
      throw new Error(`unexpected GIF block 0x${introducer.toString(16)} at ${at}`);
    }
  }
  throw new Error('GIF file without its trailer');
}
