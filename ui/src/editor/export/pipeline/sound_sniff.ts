const MATROSKA_AUDIO = ['A_OPUS', 'A_VORBIS', 'A_AAC', 'A_PCM', 'A_MPEG', 'A_FLAC'];
const SNIFF_BYTES = 4 * 1024 * 1024;

export type SoundTrackAnswer = 'sound' | 'silent' | 'unknown';

function latin1(bytes: Uint8Array): string {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return text;
}

function u32(bytes: Uint8Array, at: number): number {
  return ((bytes[at]! << 24) | (bytes[at + 1]! << 16) | (bytes[at + 2]! << 8) | bytes[at + 3]!) >>> 0;
}

/** Whether a recording file carries a sound track, read from its bytes; unknown for other formats. */
export function sniff_sound_track(bytes: Uint8Array): SoundTrackAnswer {
  if (bytes.length >= 4 && bytes[0] === 0x1a && bytes[1] === 0x45 && bytes[2] === 0xdf && bytes[3] === 0xa3) {
    const text = latin1(bytes.subarray(0, SNIFF_BYTES));
    return MATROSKA_AUDIO.some((id) => text.includes(id)) ? 'sound' : 'silent';
  }
  if (bytes.length < 8 || latin1(bytes.subarray(4, 8)) !== 'ftyp') return 'unknown';
  for (let at = 0; at + 8 <= bytes.length; ) {
    let size = u32(bytes, at);
    let header = 8;
    if (size === 1) {
      if (at + 16 > bytes.length) break;
      size = u32(bytes, at + 8) * 2 ** 32 + u32(bytes, at + 12);
      header = 16;
    } else if (size === 0) {
      size = bytes.length - at;
    }
    if (size < header) break;
    if (latin1(bytes.subarray(at + 4, at + 8)) === 'moov') {
      return /hdlr[\s\S]{8}soun/.test(latin1(bytes.subarray(at, Math.min(bytes.length, at + size)))) ? 'sound' : 'silent';
    }
    at += size;
  }
  return 'silent';
}
