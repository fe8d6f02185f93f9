import { describe, expect, it } from 'vitest';
import type { EventHandler } from './event_channel';
import { create_event_listeners, type EventListeners } from './event_listeners';

/** A bridge whose events the test delivers by hand. */
function eventsBridge() {
  const handlers = new Map<string, EventHandler[]>();
  let id = 0;
  const bridge = {
    listen: (event: string, handler: EventHandler) => {
      handlers.set(event, [...(handlers.get(event) ?? []), handler]);
      return Promise.resolve(() => undefined);
    },
  };
  const deliver = (event: string, payload: unknown) =>
    (handlers.get(event) ?? []).forEach((handler) => handler({ event, id: ++id, payload }));
  return { listeners: create_event_listeners(bridge), deliver, handlers };
}

describe('listen functions', () => {
  it.each<[string, (l: EventListeners, seen: unknown[]) => Promise<unknown>, string, unknown, unknown[]]>([
    ['the payload', (l, seen) => l.on_vantorix_update((p) => seen.push(p)), 'vantorix-update', { state: 'ready' }, [{ state: 'ready' }]],
    ['the payload of a desktop link', (l, seen) => l.on_desktop_link((p) => seen.push(p)), 'desktop-link', { videoId: 'v' }, [{ videoId: 'v' }]],
    ['nothing for a signal', (l, seen) => l.on_area_cancelled((...args) => seen.push(args)), 'area-cancelled', { x: 1 }, [[]]],
    ['the project id', (l, seen) => l.on_open_project((id) => seen.push(id)), 'open-project', { projectId: 'p1' }, ['p1']],
    ['the settings section', (l, seen) => l.on_open_settings((s) => seen.push(s)), 'open-settings', { section: 'about' }, ['about']],
    ['no settings section: the top', (l, seen) => l.on_open_settings((s) => seen.push(s)), 'open-settings', {}, [null]],
    ['no settings payload: the top', (l, seen) => l.on_open_settings((s) => seen.push(s)), 'open-settings', null, [null]],
    ['the guide id', (l, seen) => l.on_open_sop((id) => seen.push(id)), 'open-sop', { id: 's1' }, ['s1']],
    ['a file drop', (l, seen) => l.on_file_drop((d) => seen.push(d)), 'file-drop', { type: 'drop', paths: ['/a.mp4'] }, [{ type: 'drop', paths: ['/a.mp4'] }]],
    ['a drag without paths', (l, seen) => l.on_file_drop((d) => seen.push(d)), 'file-drop', { type: 'leave' }, [{ type: 'leave', paths: [] }]],
    ['no drop of an unknown type', (l, seen) => l.on_file_drop((d) => seen.push(d)), 'file-drop', { type: 'hover', paths: [] }, []],
    ['no drop with paths that are not text', (l, seen) => l.on_file_drop((d) => seen.push(d)), 'file-drop', { type: 'drop', paths: [1] }, []],
    ['nothing when the member is not text', (l, seen) => l.on_open_project((id) => seen.push(id)), 'open-project', { projectId: 7 }, []],
    ['nothing for a payload that is not an object', (l, seen) => l.on_open_sop((id) => seen.push(id)), 'open-sop', null, []],
    [
      'a shortcut as immediate without the key',
      (l, seen) => l.on_global_shortcut((a, i) => seen.push([a, i])),
      'global-shortcut',
      { action: 'capture-area' },
      [['capture-area', true]],
    ],
    [
      'a shortcut as not immediate only for false',
      (l, seen) => l.on_global_shortcut((a, i) => seen.push([a, i])),
      'global-shortcut',
      { action: 'record', immediate: false },
      [['record', false]],
    ],
    [
      'a shortcut as immediate for a value that is not false',
      (l, seen) => l.on_global_shortcut((a, i) => seen.push([a, i])),
      'global-shortcut',
      { action: 'record', immediate: 0 },
      [['record', true]],
    ],
  ])('gives the handler %s', async (_case, listen, event, payload, expected) => {
    const { listeners, deliver } = eventsBridge();
    const seen: unknown[] = [];
    await listen(listeners, seen);
    deliver(event, payload);
    expect(seen).toEqual(expected);
  });

  it('has one listen function per core event, each on its own event', () => {
    const { listeners, handlers } = eventsBridge();
    for (const listen of Object.values(listeners)) void listen(() => undefined);
    expect(Object.keys(listeners).sort()).toEqual([...handlers.keys()].map((e) => `on_${e.replaceAll('-', '_')}`).sort());
    expect(handlers.size).toBe(26);
  });
});
