import { describe, expect, it } from 'vitest';
import { createAreaCommands } from './area_commands';

describe('the area commands', () => {
  it('stores a settings change over the stored ones and announces it as the api', () => {
    const entries: Record<string, string> = {
      'vantorix-area-settings': '{"ratio":"16:9","quickCapture":true}',
      'vantorix-area-last': '{"area":{"displayId":2,"x":0,"y":0,"width":960,"height":540},"scale":2}',
    };
    const sent: unknown[] = [];
    const commands = createAreaCommands(
      { text: (key) => entries[key] ?? null, write: (key, text) => (entries[key] = text) },
      (_, payload) => sent.push(payload),
    );
    expect(commands.getAreaState()).toMatchObject({ ratio: '16:9', readout: '1920×1080', pickerOpen: false });
    const state = commands.setAreaSettings({ exactSize: { width: 1281, height: 721 } });
    expect(state).toMatchObject({ ratio: '16:9', quickCapture: true, exactSize: { width: 1280, height: 720 } });
    expect(JSON.parse(entries['vantorix-area-settings'] ?? '{}')).toMatchObject({ exactSize: { width: 1280, height: 720 } });
    expect(sent).toEqual([{ ...state, source: 'api' }]);
  });
});
