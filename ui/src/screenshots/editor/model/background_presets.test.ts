import { describe, expect, it } from 'vitest';
import { SafeStorage } from '../../../common/safe_storage';
import { MemoryStorage } from '../../../common/testing/memory_storage';
import { BACKGROUND_PRESETS_KEY, BackgroundPresetStore, parse_background_presets } from './background_presets';
import { DEFAULT_BACKGROUND } from './vocabulary';

function store(initial: Record<string, string> = {}) {
  const memory = new MemoryStorage(initial);
  let id = 0;
  const presets = new BackgroundPresetStore({ storage: new SafeStorage(() => memory), now: () => 1000, new_id: () => `p${++id}` });
  return { memory, presets };
}

describe('reading background presets', () => {
  it('keeps the usable entries, each id once, labels trimmed and cut', () => {
    const text = JSON.stringify([
      { id: 'a', label: '  Brand  ', background: DEFAULT_BACKGROUND, createdAt: 5 },
      { id: 'a', label: 'Again', background: DEFAULT_BACKGROUND },
      { id: '', label: 'No id', background: DEFAULT_BACKGROUND },
      { id: 'b', label: '   ', background: DEFAULT_BACKGROUND },
      { id: 'c', label: 'Picture', background: { ...DEFAULT_BACKGROUND, backdrop: { kind: 'image', imageId: 'img1' } } },
      { id: 'd', label: 'No backdrop', background: { padding: 0.1 } },
      { id: 'e'.repeat(90), label: 'L'.repeat(50), background: DEFAULT_BACKGROUND, createdAt: 'soon' },
    ]);
    expect(parse_background_presets(text).map(({ id, label, createdAt }) => [id, label, createdAt])).toEqual([
      ['a', 'Brand', 5],
      ['e'.repeat(80), 'L'.repeat(40), 0],
    ]);
    expect(parse_background_presets('{"id":"a"}')).toEqual([]);
    expect(parse_background_presets('not json')).toEqual([]);
    const many = Array.from({ length: 30 }, (_, i) => ({ id: `p${i}`, label: `P${i}`, background: DEFAULT_BACKGROUND }));
    expect(parse_background_presets(JSON.stringify(many))).toHaveLength(24);
  });
});

describe('saving background presets', () => {
  it('replaces a preset whose label differs only in case, newest first', () => {
    const { presets } = store();
    presets.save_background_preset('Brand', DEFAULT_BACKGROUND);
    presets.save_background_preset('Other', DEFAULT_BACKGROUND);
    const saved = presets.save_background_preset(' BRAND ', { ...DEFAULT_BACKGROUND, padding: 0.2 });
    expect(saved).toMatchObject({ ok: true, preset: { id: 'p3', label: 'BRAND', createdAt: 1000 } });
    expect(presets.read_background_presets().map((preset) => preset.label)).toEqual(['BRAND', 'Other']);
  });

  it('drops the last preset when a 25th is saved, and keeps an image backdrop as its colour', () => {
    const full = Array.from({ length: 24 }, (_, i) => ({ id: `k${i}`, label: `Kept ${i}`, background: DEFAULT_BACKGROUND }));
    const { presets } = store({ [BACKGROUND_PRESETS_KEY]: JSON.stringify(full) });
    presets.save_background_preset('New', { ...DEFAULT_BACKGROUND, backdrop: { kind: 'image', imageId: 'img9', color: '#222222' } });
    const labels = presets.read_background_presets().map((preset) => preset.label);
    expect(labels).toHaveLength(24);
    expect(labels[0]).toBe('New');
    expect(labels).not.toContain('Kept 23');
    expect(presets.read_background_presets()[0]?.background.backdrop).toEqual({ kind: 'color', color: '#222222' });
  });

  it('refuses an empty name and storage that cannot be written, and tells watchers of changes', () => {
    const { memory, presets } = store();
    let told = 0;
    const unwatch = presets.watch_background_presets(() => (told += 1));
    expect(presets.save_background_preset('  ', DEFAULT_BACKGROUND)).toEqual({ ok: false, message: 'Name the preset first' });
    const saved = presets.save_background_preset('Kept', DEFAULT_BACKGROUND);
    presets.delete_background_preset(saved.ok ? saved.preset.id : '');
    expect(presets.read_background_presets()).toEqual([]);
    memory.failing = true;
    expect(presets.save_background_preset('Blocked', DEFAULT_BACKGROUND)).toEqual({
      ok: false,
      message: 'Presets cannot be saved here (storage is blocked)',
    });
    presets.delete_background_preset('anything');
    expect(told).toBe(3);
    unwatch();
    memory.failing = false;
    presets.save_background_preset('After', DEFAULT_BACKGROUND);
    expect(told).toBe(3);
  });
});
