// An edit state with every list at its limit, each item with all its members: the largest state
// the normaliser sees on every edit and every frame.
import { normalize_edit_state } from '../src/edit_model/state/edit_state_normalize';
import type { WorkingEditState } from '../src/edit_model/state/edit_state_types';

export const LIMITS_DURATION_MS = 3_600_000;

const at = (i: number, length = 1000) => ({ startMs: i * 1500, endMs: i * 1500 + length });

export function limits_state(): WorkingEditState {
  const texts = Array.from({ length: 100 }, (_, i) => ({
    id: `text-${i}`,
    text: `Title number ${i} with some words 🎉`,
    ...at(i),
    style: { preset: 'title', font: 'serif', weight: 800, outlineColor: '#0f172a', outlineWidth: 3, shadow: true },
    animation: { in: { type: 'slide', direction: 'left', durationMs: 400 }, out: { type: 'fade', durationMs: 300 } },
    template: { theme: 'poster', layout: 'lower-third', subtitle: 'A subtitle', accent: '#2563eb' },
  }));
  const objects = Array.from({ length: 100 }, (_, i) => ({
    id: `object-${i}`,
    kind: i < 20 ? 'video' : i < 40 ? 'gif' : i < 60 ? 'image' : i < 80 ? 'sticker' : 'rectangle',
    ...at(i, 3000),
    mediaId: `media_${i}`,
    name: `Clip ${i}`,
    sticker: 'badge-star',
    crop: { top: 0.1, right: 0, bottom: 0.05, left: 0 },
    cornerRadius: 0.1,
    shadow: { blur: 20, offsetY: 6, color: '#00000080' },
    animation: { in: { type: 'pop', durationMs: 300 } },
    mediaDurationMs: 12000,
    trimStartMs: 500,
    trimEndMs: 9000,
    loop: true,
    speed: 1.5,
    text: 'Label',
    zIndex: i % 7,
  }));
  const clicks = Array.from({ length: 200 }, (_, i) => ({ id: `click-${i}`, ...at(i, 700), x: 0.3, y: 0.6 }));
  const keys = Array.from({ length: 1000 }, (_, i) => ({ id: `key-${i}`, label: '⌘ Shift K', ...at(i, 1200) }));
  const overlays = Array.from({ length: 20 }, (_, i) => ({
    type: 'overlay',
    id: i < 4 ? ['text', 'objects', 'clicks', 'keys'][i] : `layer-${i}`,
    name: `Layer ${i}`,
    ...(i === 19 ? { otherItems: Array.from({ length: 1000 }, (_, j) => ({ kind: 'future', id: j })) } : {}),
  }));
  const audio = Array.from({ length: 10 }, (_, t) => ({
    type: 'audio',
    id: `audio-${t}`,
    name: `Audio ${t}`,
    volume: 0.8,
    items: Array.from({ length: 20 }, (_, i) => ({
      id: `clip-${t}-${i}`,
      mediaId: i % 2 === 0 ? 'sfx:whoosh-long' : `song_${i}`,
      ...at(t * 20 + i, 4000),
      mediaDurationMs: 200000,
      trimStartMs: 1000,
      volume: 1.2,
      fadeInMs: 500,
      role: 'music',
    })),
  }));
  const placement: Record<string, string> = {};
  for (let i = 0; i < 100; i += 1) placement[`text:text-${i}`] = `layer-${4 + (i % 15)}`;
  for (let i = 0; i < 1000; i += 1) placement[`key:key-${i}`] = `layer-${4 + (i % 15)}`;
  const raw = {
    cuts: Array.from({ length: 100 }, (_, i) => ({ id: `cut-${i}`, startMs: i * 20000 + 5000, endMs: i * 20000 + 6000 })),
    textOverlays: texts,
    objects,
    interactions: { clicks, keys, keyStyle: { theme: 'light', size: 'large' } },
    camera: { x: 0.8, y: 0.8, size: 0.3 },
    layoutSegments: Array.from({ length: 100 }, (_, i) => ({ id: `segment-${i}`, view: i % 2 ? 'camera' : 'split', ...at(i * 10, 1000) })),
    cameraSilence: { enabled: true, thresholdDb: -50, ranges: Array.from({ length: 500 }, (_, i) => at(i * 4, 1000)) },
    frameStyle: { background: { kind: 'gradient', colors: ['#1e40af', '#2563eb', '#06b6d4', '#0f172a'], angle: 135 } },
    titleThemes: { title: 'pop', thumbnail: 'paper', linked: false },
    transitions: { type: 'fade', durationMs: 400, cuts: Array.from({ length: 100 }, (_, i) => ({ cutId: `cut-${i}`, type: 'zoom', durationMs: 600 })) },
    look: { titleLook: 'quote', stickerSet: ['new', 'arrow', '🔥', '👍', '🚀'] },
    audioMix: { ducking: { enabled: true, speech: Array.from({ length: 2000 }, (_, i) => at(i, 1000)) }, normalize: false },
    outputAspect: '9:16',
    timeline: { tracks: [...overlays, ...audio], placement },
  };
  return normalize_edit_state(raw, LIMITS_DURATION_MS, true);
}
