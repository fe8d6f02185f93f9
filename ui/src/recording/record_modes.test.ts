import { describe, expect, it } from 'vitest';
import { SafeStorage } from '../common/safe_storage';
import { MemoryStorage } from '../common/testing/memory_storage';
import {
  type EnterKey,
  enterKeyHints,
  enterKeyMode,
  gifFileName,
  initialRecordMode,
  initialView,
  type ModeStorage,
  modeFromShownEvent,
  normalizeView,
  readSelfTimer,
  type RecordMode,
  timerChoices,
  timerLabel,
  writeSelfTimer,
} from './record_modes';
import type { PlatformOs } from '../common/platform_names';

function modeStorage(initial: Record<string, string> = {}) {
  const memory = new MemoryStorage(initial);
  const storage = new SafeStorage(() => memory);
  const written: [string, string][] = [];
  const store: ModeStorage = {
    storage,
    write: (key, text) => {
      storage.write(key, text);
      written.push([key, text]);
    },
  };
  return { memory, store, written };
}

describe('self-timer', () => {
  it.each([
    ['missing', null, { record: 3, screenshot: 0 }],
    ['not JSON', '{record', { record: 3, screenshot: 0 }],
    ['out of range', '{"record":99,"screenshot":-4}', { record: 60, screenshot: 0 }],
    ['a text where a number belongs', '{"record":"5"}', { record: 3, screenshot: 0 }],
    ['fractions rounded', '{"record":7.5,"screenshot":2.4}', { record: 8, screenshot: 2 }],
    ['not an object', '[1,2]', { record: 3, screenshot: 0 }],
  ])('reads %s', (_name, text, expected) => {
    const { store } = modeStorage(text === null ? {} : { 'vantorix-self-timer': text });
    expect(readSelfTimer(store)).toEqual(expected);
  });

  it('writes the clamped record through the mirror and reads as defaults when storage fails', () => {
    const { memory, store, written } = modeStorage();
    expect(writeSelfTimer(store, { record: 90, screenshot: Number.NaN })).toEqual({ record: 60, screenshot: 0 });
    expect(written).toEqual([['vantorix-self-timer', '{"record":60,"screenshot":0}']]);
    memory.failing = true;
    expect(readSelfTimer(store)).toEqual({ record: 3, screenshot: 0 });
  });

  it.each([
    [0, 'Off', [0, 3, 5, 10]],
    [3, '3 s', [0, 3, 5, 10]],
    [7, '7 s', [0, 3, 5, 7, 10]],
    [60, '60 s', [0, 3, 5, 10, 60]],
  ])('labels %i seconds and lists the choices', (seconds, label, choices) => {
    expect(timerLabel(seconds)).toBe(label);
    expect(timerChoices(seconds)).toEqual(choices);
  });
});

describe('views and modes', () => {
  it.each([
    ['screenshot', 'screenshot'],
    ['record', 'record'],
    ['video', 'record'],
    ['Video', null],
    ['last', null],
    [3, null],
  ])('normalises the view word %j', (word, view) => {
    expect(normalizeView(word)).toBe(view);
  });

  it.each([
    ['nothing stored', {}, 'record'],
    ['video tools by their other name', { 'vantorix-default-mode': 'video' }, 'record'],
    ['no view word at all', { 'vantorix-default-mode': 'banana' }, 'record'],
    ['screenshot', { 'vantorix-default-mode': 'screenshot' }, 'screenshot'],
    ['the last one', { 'vantorix-default-mode': 'last', 'vantorix-last-view': 'screenshot' }, 'screenshot'],
    ['the last one, unreadable', { 'vantorix-default-mode': 'last', 'vantorix-last-view': '??' }, 'record'],
  ])('opens with %s', (_name, stored, view) => {
    expect(initialView(modeStorage(stored).store)).toBe(view);
  });

  it.each([
    [{}, 'studio'],
    [{ 'vantorix-default-record-mode': 'gif' }, 'gif'],
    [{ 'vantorix-default-record-mode': 'last', 'vantorix-last-record-mode': 'quick' }, 'quick'],
    [{ 'vantorix-default-record-mode': 'film', 'vantorix-last-record-mode': 'gif' }, 'gif'],
    [{ 'vantorix-last-record-mode': 'film' }, 'studio'],
  ])('highlights the record mode of %j', (stored, mode) => {
    expect(initialRecordMode(modeStorage(stored).store)).toBe(mode);
  });

  it('falls back to studio when the chosen mode is not available', () => {
    expect(initialRecordMode(modeStorage({ 'vantorix-default-record-mode': 'gif' }).store, ['studio', 'quick'])).toBe(
      'studio',
    );
  });

  it.each([
    ['gif', { view: 'record', recordMode: 'gif' }],
    ['screenshot', { view: 'screenshot', recordMode: null }],
    ['video', { view: 'record', recordMode: null }],
    [null, { view: null, recordMode: null }],
  ])('maps the shown mode %j', (mode, expected) => {
    expect(modeFromShownEvent(mode)).toEqual(expected);
  });
});

describe('Enter', () => {
  const plain: EnterKey = {
    key: 'Enter',
    repeat: false,
    isComposing: false,
    shiftKey: false,
    altKey: false,
    ctrlKey: false,
    metaKey: false,
  };
  const all: readonly RecordMode[] = ['studio', 'quick', 'gif'];

  it.each<[string, Partial<EnterKey>, PlatformOs, RecordMode | null, RecordMode | null]>([
    ['⌘↩', { metaKey: true }, 'macos', null, 'studio'],
    ['⌥↩', { altKey: true }, 'macos', null, 'gif'],
    ['⌥⌘↩', { altKey: true, metaKey: true }, 'macos', null, null],
    ['⇧↩', { shiftKey: true }, 'macos', null, null],
    ['⌃↩ on macOS', { ctrlKey: true }, 'macos', null, null],
    ['plain ↩', {}, 'macos', null, 'quick'],
    ['plain ↩ with a preferred mode', {}, 'macos', 'gif', 'gif'],
    ['a repeat', { repeat: true }, 'macos', null, null],
    ['while composing', { isComposing: true }, 'macos', null, null],
    ['another key', { key: 'a' }, 'macos', null, null],
    ['Ctrl+Enter on Windows', { ctrlKey: true }, 'windows', null, 'studio'],
    ['the Windows key', { metaKey: true }, 'windows', null, null],
    ['Alt+Enter on Windows', { altKey: true }, 'windows', null, 'gif'],
    ['Ctrl+Enter on Linux', { ctrlKey: true }, 'linux', null, 'studio'],
    ['Super+Enter on Linux', { metaKey: true }, 'linux', null, null],
    ['Alt+Enter on Linux', { altKey: true }, 'linux', null, 'gif'],
    ['Ctrl+Alt+Enter on Linux', { altKey: true, ctrlKey: true }, 'linux', null, null],
  ])('%s gives the right mode', (_name, keys, system, preferred, mode) => {
    expect(enterKeyMode({ ...plain, ...keys }, all, system, preferred)).toBe(mode);
  });

  it('gives studio for plain Enter when quick is unavailable, and nothing for an unavailable mode', () => {
    expect(enterKeyMode(plain, ['studio', 'gif'], 'macos')).toBe('studio');
    expect(enterKeyMode({ ...plain, altKey: true }, ['studio', 'quick'], 'macos')).toBeNull();
  });

  it.each([
    ['macos', null, { quick: '↩', gif: '⌥↩', studio: '⌘↩' }],
    ['windows', null, { quick: 'Enter', gif: 'Alt+Enter', studio: 'Ctrl+Enter' }],
    ['macos', 'studio', { quick: null, gif: '⌥↩', studio: '↩' }],
    ['windows', 'gif', { quick: null, gif: 'Enter', studio: 'Ctrl+Enter' }],
    ['macos', 'quick', { quick: '↩', gif: '⌥↩', studio: '⌘↩' }],
    ['linux', null, { quick: 'Enter', gif: 'Alt+Enter', studio: 'Ctrl+Enter' }],
    ['linux', 'gif', { quick: null, gif: 'Enter', studio: 'Ctrl+Enter' }],
  ] as const)('hints on %s with %s preferred', (system, preferred, hints) => {
    expect(enterKeyHints(system, preferred)).toEqual(hints);
  });
});

describe('gifFileName', () => {
  it.each([
    ['My Demo (1).mp4', 'My-Demo-1.gif'],
    ['.mp4', 'Vantorix-Recording.gif'],
    ['Clip.MP4', 'Clip.gif'],
    ['Vantorix Recording 2026-12-17 at 04.10.00.mp4', 'Vantorix-Recording-2026-12-17-at-04.10.00.gif'],
    ['Überblick.mp4', 'berblick.gif'],
    ['--..--', 'Vantorix-Recording.gif'],
  ])('%s becomes %s', (name, gif) => {
    expect(gifFileName(name)).toBe(gif);
  });
});
