import { describe, expect, it } from 'vitest';
import { captureName } from '../common/format';
import { type DisplayEntry, displayLabel, matchStoredWindow, pointerDisplayId, type WindowEntry } from './capture_targets';
import { DEFAULT_RECORDER_BAR_PREFS, loadRecorderBarPrefs, resolveRecordSource } from './recorder_bar_prefs';

const area = { displayId: 2, x: 10, y: 20, width: 300, height: 200 };

describe('loadRecorderBarPrefs', () => {
  it.each([
    ['nothing stored', null, true, {}],
    ['not JSON', '{"sourceKind":', true, {}],
    ['a list', '[1]', true, {}],
    ['a window source without a window', '{"sourceKind":"window"}', true, {}],
    [
      'a window source with its window',
      '{"sourceKind":"window","window":{"appName":"Editor","title":7}}',
      true,
      { sourceKind: 'window', window: { appName: 'Editor', title: '7' } },
    ],
    ['a window without an application', '{"window":{"title":"x"}}', true, {}],
    ['an area source', `{"sourceKind":"area","area":${JSON.stringify(area)}}`, true, { sourceKind: 'area', area }],
    ['an unknown source', '{"sourceKind":"camera"}', true, {}],
    ['click highlights off only when false', '{"clickHighlights":0}', true, {}],
    ['click highlights off', '{"clickHighlights":false}', true, { clickHighlights: false }],
    ['the teleprompter on', '{"prompter":true}', true, { prompter: true }],
    ['the teleprompter without its feature', '{"prompter":true}', false, {}],
    [
      'devices and the display',
      '{"cameraId":"","micId":"off","systemAudio":true,"displayId":4}',
      true,
      { cameraId: '', micId: 'off', systemAudio: true, displayId: 4 },
    ],
    ['wrong types for devices', '{"cameraId":3,"micId":null,"systemAudio":"yes","displayId":"4"}', true, {}],
  ])('reads %s', (_name, text, feature, changes) => {
    expect(loadRecorderBarPrefs(text, feature)).toEqual({ ...DEFAULT_RECORDER_BAR_PREFS, ...changes });
  });
});

const display = (id: number, flags: Partial<DisplayEntry> = {}): DisplayEntry => ({
  id,
  x: 0,
  y: 0,
  width: 1440,
  height: 900,
  isMain: false,
  isBuiltin: false,
  hasPointer: false,
  ...flags,
});

describe('displays', () => {
  it.each([
    ['the one with the pointer', [display(1, { isMain: true }), display(2, { hasPointer: true })], 2],
    ['else the main one', [display(1), display(2, { isMain: true })], 2],
    ['else the first', [display(5), display(6)], 5],
    ['none without displays', [], undefined],
  ])('pointerDisplayId picks %s', (_name, displays, id) => {
    expect(pointerDisplayId(displays)).toBe(id);
  });

  it.each([
    [display(1, { isBuiltin: true, isMain: true }), 0, 'Built-in display'],
    [display(1, { isMain: true }), 0, 'Main display'],
    [display(3), 2, 'Display 3'],
  ])('labels %j', (entry, index, label) => {
    expect(displayLabel(entry, index)).toBe(label);
  });
});

const win = (id: number, appName: string, title: string): WindowEntry => ({
  id,
  appName,
  title,
  width: 800,
  height: 600,
  thumbnail: null,
});

describe('matchStoredWindow', () => {
  const windows = [win(1, 'Editor', 'a.txt'), win(2, 'Editor', 'b.txt'), win(3, 'Browser', '')];
  it.each([
    ['same application and title', { appName: 'Editor', title: 'b.txt' }, 2],
    ['same application only', { appName: 'Editor', title: 'gone.txt' }, 1],
    ['an application that is gone', { appName: 'Mail', title: '' }, undefined],
  ])('finds %s', (_name, stored, id) => {
    expect(matchStoredWindow(windows, stored)?.id).toBe(id);
  });
  it('finds nothing in a reply that is not a list, or without a stored window', () => {
    expect(matchStoredWindow({ windows }, { appName: 'Editor', title: '' })).toBeUndefined();
    expect(matchStoredWindow(windows, null)).toBeUndefined();
  });
});

describe('resolveRecordSource', () => {
  const displays = [display(1, { isMain: true }), display(2, { hasPointer: true })];
  it.each([
    ['a chosen window', { sourceKind: 'window' }, win(9, 'Editor', 'x'), { ok: true, source: { kind: 'window', windowId: 9 }, title: 'Editor recording' }],
    ['no window', { sourceKind: 'window' }, null, { ok: false, message: 'Choose a window to record' }],
    ['an area', { sourceKind: 'area', area }, null, { ok: true, source: { kind: 'area', ...area }, title: 'Area recording' }],
    ['no area', { sourceKind: 'area' }, null, { ok: false, message: 'Select an area to record' }],
    ['the stored display', { sourceKind: 'display', displayId: 1 }, null, { ok: true, source: { kind: 'display', displayId: 1 }, title: 'Screen recording' }],
    ['the display under the pointer', { sourceKind: 'display' }, null, { ok: true, source: { kind: 'display', displayId: 2 }, title: 'Screen recording' }],
  ] as const)('resolves %s', (_name, prefs, chosen, expected) => {
    expect(resolveRecordSource(prefs, chosen, displays)).toEqual(expected);
  });
  it('records without a source when there is no display at all', () => {
    expect(resolveRecordSource({ sourceKind: 'display' }, null, [])).toEqual({ ok: true, source: null, title: 'Screen recording' });
  });
});

describe('captureName', () => {
  it('names a capture by its kind and local time, two digits a field', () => {
    expect(captureName('GIF', new Date(2026, 0, 5, 7, 3, 9))).toBe('Vantorix GIF 2026-01-05 at 07.03.09');
    expect(captureName('Screenshot', new Date(2026, 11, 31, 23, 59, 58))).toBe('Vantorix Screenshot 2026-12-31 at 23.59.58');
  });
});
