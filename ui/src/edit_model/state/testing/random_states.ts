// Seeded random edit states for property tests: `random_json` is anything at all (deep, odd and
// non-finite values); `random_edit_state` looks like what editors and agents send, with enough
// valid members for most items to survive normalising, and a random track layout.

import type { Random } from '../../../common/testing/seeded_random';

export function pick<T>(random: Random, values: readonly T[]): T {
  return values[Math.floor(random() * values.length)] as T;
}

const ODD_NUMBERS = [NaN, Infinity, -Infinity, -0, 1e308, -1e308, 0.1, -5, 3.5, 2 ** 53];
const ODD_TEXTS = ['', ' ', '  padded  ', '\uD83D', '\uDE00x', '😀'.repeat(300), 'a'.repeat(600), '#FFF', 'transparent', '__proto__', 'constructor'];
const KEYS = [
  'version', 'trim', 'cuts', 'crop', 'screen', 'camera', 'textOverlays', 'audio', 'objects', 'interactions', 'clicks', 'keys',
  'timeline', 'tracks', 'placement', 'items', 'id', 'kind', 'startMs', 'endMs', 'text', 'label', 'type', 'mediaId', 'x', 'y',
  'frameStyle', 'background', 'colors', 'transitions', 'look', 'audioMix', 'ducking', 'cameraSilence', 'layoutSegments',
  '__proto__', 'otherItems', 'template', 'style', 'animation', 'in', 'out', 'titleThemes',
];

/** Any JSON-like value, with non-finite numbers, lone surrogates and deep nesting among them. */
export function random_json(random: Random, depth = 0): unknown {
  const roll = random();
  if (depth > 6 || roll < 0.3 + depth * 0.1) {
    const leaf = random();
    if (leaf < 0.25) return pick(random, ODD_NUMBERS);
    if (leaf < 0.45) return Math.round(random() * 20000) - 1000;
    if (leaf < 0.65) return pick(random, ODD_TEXTS);
    if (leaf < 0.75) return random() < 0.5;
    if (leaf < 0.85) return null;
    return undefined;
  }
  if (roll < 0.55) {
    const length = Math.floor(random() * (depth < 2 ? 12 : 3));
    return Array.from({ length }, () => random_json(random, depth + 1));
  }
  const object: Record<string, unknown> = {};
  const members = Math.floor(random() * (depth < 2 ? 8 : 3));
  for (let i = 0; i < members; i += 1) {
    Object.defineProperty(object, pick(random, KEYS), {
      value: random_json(random, depth + 1),
      enumerable: true,
      writable: true,
      configurable: true,
    });
  }
  return object;
}

const OBJECT_KINDS = ['rectangle', 'ellipse', 'arrow', 'callout', 'image', 'sticker', 'gif', 'video', 'blur'];
const STICKERS = ['arrow', 'new', 'subscribe', 'nope'];

function timed(random: Random, duration: number) {
  const start = Math.round(random() * duration * 1.1) - duration * 0.05;
  return { startMs: start, endMs: start + Math.round(random() * 4000) - 200 };
}

function maybe<T>(random: Random, value: () => T): T | undefined {
  return random() < 0.5 ? value() : undefined;
}

function text_item(random: Random, duration: number, index: number) {
  return {
    id: random() < 0.1 ? `t${index - 1}` : `t${index}`,
    text: random() < 0.1 ? '   ' : ` Title ${index} ${'😀'.repeat(Math.floor(random() * 3))} `,
    ...timed(random, duration),
    x: random() * 1.2 - 0.1,
    fontSize: random() * 200,
    color: pick(random, ['#FFF', '#abcdef', 'red', undefined]),
    background: pick(random, ['transparent', '#0008', 'nope']),
    style: maybe(random, () => ({ font: pick(random, ['serif', 'comic']), weight: random() * 1000, outlineColor: '#000', outlineWidth: random() * 14, shadow: random() < 0.5 })),
    animation: maybe(random, () => ({ in: { type: pick(random, ['fade', 'slide', 'typewriter', 'spin']), durationMs: random() * 6000 }, out: { type: 'pop' } })),
    template: maybe(random, () => ({ theme: pick(random, ['classic', 'pop', 'unknown', 3]), subtitle: ' Sub ', accent: pick(random, ['#ABC', '#2563ebff', 'blue']) })),
  };
}

function overlay_object(random: Random, duration: number, index: number) {
  const kind = pick(random, OBJECT_KINDS);
  return {
    id: `o${index}`,
    kind,
    ...timed(random, duration),
    zIndex: random() < 0.5 ? Math.round(random() * 300) - 150 : undefined,
    width: random() * 1.5,
    fill: pick(random, ['transparent', '#2563eb33', 'x']),
    text: maybe(random, () => ' Note '),
    fontSize: maybe(random, () => random() * 300),
    sticker: kind === 'sticker' ? pick(random, STICKERS) : undefined,
    mediaId: random() < 0.85 ? `media_${index}` : 'bad id!',
    assetId: maybe(random, () => `asset-${index}`),
    mediaDurationMs: maybe(random, () => random() * 700000),
    trimStartMs: maybe(random, () => random() * 5000),
    trimEndMs: maybe(random, () => random() * 9000),
    speed: maybe(random, () => random() * 5),
    crop: maybe(random, () => ({ top: random() * 0.6, left: 0 })),
    shadow: maybe(random, () => ({ blur: random() * 100 })),
    loop: random() < 0.3,
    muted: random() < 0.3,
  };
}

function audio_clip(random: Random, duration: number, index: number) {
  return {
    id: random() < 0.05 ? 'dup' : `a${index}`,
    ...timed(random, duration),
    mediaId: pick(random, ['sfx:click', 'sfx:riser', 'sfx:missing', 'song_1', 'bad id']),
    name: maybe(random, () => ' Track\u0007name '),
    role: pick(random, ['music', 'voiceover', 'other', undefined]),
    mediaDurationMs: maybe(random, () => random() * 20000),
    trimStartMs: maybe(random, () => random() * 3000),
    trimEndMs: maybe(random, () => random() * 6000),
    volume: maybe(random, () => random() * 3),
    fadeInMs: maybe(random, () => random() * 9000),
    loop: random() < 0.3,
  };
}

function random_timeline(random: Random, duration: number, items: { texts: number; objects: number; clicks: number; keys: number }) {
  const overlayIds = ['text', 'objects', 'clicks', 'keys', 'notes', 'extra', 'top-layer'];
  const tracks: unknown[] = [];
  for (const id of ['video', 'screen', 'cuts', 'zoom', 'layout']) if (random() < 0.9) tracks.push({ type: 'video', id });
  for (const id of overlayIds) {
    if (random() < 0.7) {
      tracks.push({
        type: 'overlay',
        id,
        name: random() < 0.3 ? ` Layer ${id} ` : undefined,
        hidden: random() < 0.2,
        locked: random() < 0.2,
        otherItems: random() < 0.2 ? [1, 'x', null, { kind: 'future' }] : undefined,
      });
    }
  }
  const audioTracks = Math.floor(random() * 3);
  for (let t = 0; t < audioTracks; t += 1) {
    tracks.splice(Math.floor(random() * tracks.length), 0, {
      type: 'audio',
      id: `music-${t}`,
      volume: random() * 3,
      muted: random() < 0.3,
      items: Array.from({ length: Math.floor(random() * 4) }, (_, i) => audio_clip(random, duration, t * 10 + i)),
    });
  }
  const placement: Record<string, string> = {};
  const place = (group: string, prefix: string, count: number) => {
    for (let i = 0; i < count; i += 1) if (random() < 0.3) placement[`${group}:${prefix}${i}`] = pick(random, overlayIds);
  };
  place('text', 't', items.texts);
  place('object', 'o', items.objects);
  place('click', 'c', items.clicks);
  place('key', 'k', items.keys);
  return { tracks, placement };
}

/** A plausible working state for a recording of `duration` ms. */
export function random_edit_state(random: Random, duration: number): Record<string, unknown> {
  const counts = {
    texts: Math.floor(random() * 8),
    objects: Math.floor(random() * 10),
    clicks: Math.floor(random() * 6),
    keys: Math.floor(random() * 6),
  };
  const cuts = Array.from({ length: Math.floor(random() * 6) }, (_, i) => ({ id: `cut${i % 4}`, ...timed(random, duration) }));
  return {
    version: 2,
    trim: maybe(random, () => ({ startMs: random() * duration * 0.5, endMs: random() * duration * 1.2 })),
    cuts,
    crop: { top: random() * 0.6, left: random() * 0.2 },
    screen: { scale: random() * 5, cornerRadius: random() * 120 },
    camera: maybe(random, () => ({ shape: pick(random, ['rounded', 'hex']), size: random() })),
    textOverlays: Array.from({ length: counts.texts }, (_, i) => text_item(random, duration, i)),
    audio: { muted: random() < 0.2, gain: random() * 2, fadeInMs: random() * 20000 },
    objects: Array.from({ length: counts.objects }, (_, i) => overlay_object(random, duration, i)),
    interactions: {
      clicksEnabled: random() < 0.8,
      clicks: Array.from({ length: counts.clicks }, (_, i) => ({ id: `c${i}`, ...timed(random, duration), x: random(), size: random() * 300 })),
      keys: Array.from({ length: counts.keys }, (_, i) => ({ id: `k${i}`, label: pick(random, ['Ctrl+C', ' Enter ', '']), ...timed(random, duration) })),
      keyStyle: maybe(random, () => ({ theme: 'light' })),
    },
    layoutSegments: maybe(random, () =>
      Array.from({ length: 4 }, (_, i) => ({ id: `l${i}`, view: pick(random, ['camera', 'split', 'bogus']), ...timed(random, duration) })),
    ),
    outputAspect: pick(random, ['9:16', '1:1', '3:2', undefined]),
    outputFit: pick(random, ['fit', 'fill', 'stretch']),
    cameraSilence: maybe(random, () => ({ enabled: random() < 0.5, thresholdDb: random() * -80, ranges: [timed(random, duration)] })),
    frameStyle: maybe(random, () => ({
      background: pick(random, [
        { kind: 'gradient', colors: ['#1e40af', '#2563eb', 'x', '#06b6d4'], angle: random() * 1000 - 500 },
        { kind: 'color', color: '#F1F5F9' },
        { kind: 'image', assetId: 'bg_1' },
        { kind: 'gradient', colors: ['#fff'] },
      ]),
      padding: random() * 0.4,
    })),
    titleThemes: maybe(random, () => ({ title: pick(random, ['auto', 'pop', 'x']), thumbnail: pick(random, ['paper', 'y']), linked: random() < 0.5 })),
    transitions: maybe(random, () => ({
      type: pick(random, ['fade', 'whip', 'spin']),
      durationMs: random() * 2000,
      cuts: [{ cutId: 'cut0', type: 'none' }, { cutId: 'cut1', type: 'zoom', durationMs: 50 }, { cutId: 'gone', type: 'fade' }],
    })),
    look: maybe(random, () => ({ titleLook: 'quote', stickerSet: ['new', '🔥', '🔥', 'text', ' 👍 '] })),
    audioMix: maybe(random, () => ({ ducking: { enabled: true, strength: random() * 2, speech: [timed(random, duration), timed(random, duration)] }, normalize: random() < 0.5 })),
    timeline: random() < 0.7 ? random_timeline(random, duration, counts) : undefined,
  };
}
