import { describe, expect, it } from 'vitest';
import type { EditorExport } from '../editor/view/editor_actions';
import { new_screenshot_document } from '../editor/model/screenshot_document';
import { editor_window_actions, type EditorWindowServices, path_from_hash } from './editor_window_actions';

const PATH = '/home/u/Vantorix/Screenshots/Board.png';

function exported(format: 'png' | 'jpeg'): EditorExport {
  return { blob: new Blob([format]), width: 40, height: 30, format, document: new_screenshot_document(40, 30), fileName: `Board.${format === 'png' ? 'png' : 'jpg'}` };
}

function recorder(answers: Partial<Record<keyof EditorWindowServices, unknown>> = {}) {
  const calls: string[] = [];
  const service = (name: keyof EditorWindowServices) => async (...values: unknown[]) => {
    calls.push(`${name}(${values.map((value) => (value instanceof Blob ? `blob:${value.size}` : JSON.stringify(value))).join(', ')})`);
    const answer = answers[name];
    if (answer instanceof Error) throw answer;
    return answer ?? null;
  };
  const names: (keyof EditorWindowServices)[] = [
    'readScreenshotEdit', 'readScreenshotFile', 'writeScreenshotDocument', 'writeScreenshotEdit', 'exportScreenshot', 'copyScreenshot', 'uploadScreenshot', 'recognizeTextBytes', 'copyText', 'closeWindow',
  ];
  const services = Object.fromEntries(names.map((name) => [name, service(name)])) as unknown as EditorWindowServices;
  return { calls, services };
}

const document_text = JSON.stringify(new_screenshot_document(40, 30));

describe('the editor window actions', () => {
  it('saves a JPEG where the save dialog says and keeps a PNG rendering in the folder', async () => {
    const { calls, services } = recorder({ exportScreenshot: '/home/u/Pictures/Board.jpg', writeScreenshotEdit: { path: PATH, fileName: 'Board.png', width: 40, height: 30 } });
    const saved = await editor_window_actions(PATH, services).save!(Promise.resolve(exported('jpeg')), async (format) => exported(format));
    expect(saved).toBe('/home/u/Pictures/Board.jpg');
    expect(calls).toEqual([
      'exportScreenshot(blob:4, "Board.jpg", "jpeg", true)',
      `writeScreenshotDocument(${JSON.stringify(PATH)}, ${JSON.stringify(document_text)})`,
      `writeScreenshotEdit(${JSON.stringify(PATH)}, blob:3)`,
    ]);
  });

  it('keeps the edit when the save panel was cancelled, and answers null', async () => {
    const { calls, services } = recorder({ exportScreenshot: null });
    const saved = await editor_window_actions(PATH, services)['save-as']!(Promise.resolve(exported('png')), async (format) => exported(format));
    expect(saved).toBeNull();
    expect(calls.map((call) => call.slice(0, call.indexOf('(')))).toEqual(['exportScreenshot', 'writeScreenshotDocument', 'writeScreenshotEdit']);
    expect(calls[0]).toContain('true');
  });

  it('uploads the kept picture with its size and answers the share link', async () => {
    const { calls, services } = recorder({ writeScreenshotEdit: { path: PATH, fileName: 'Board.png', width: 40, height: 30 }, uploadScreenshot: { shareUrl: 'https://vantorix.example/s/9' } });
    const link = await editor_window_actions(PATH, services).upload!(Promise.resolve(exported('png')), async (format) => exported(format));
    expect(link).toBe('https://vantorix.example/s/9');
    expect(calls.at(-1)).toBe(`uploadScreenshot(${JSON.stringify(PATH)}, 40, 30)`);
  });

  it('copies the recognised text, else the first code, and copies nothing without either', async () => {
    for (const [result, copied] of [
      [{ text: '  Hello \n', barcodes: [] }, 'Hello'],
      [{ text: ' ', barcodes: [{ payload: 'https://vantorix.example' }] }, 'https://vantorix.example'],
      [{ text: '', barcodes: [] }, ''],
    ] as const) {
      const { calls, services } = recorder({ recognizeTextBytes: result });
      const text = await editor_window_actions(PATH, services)['recognize-text']!(Promise.resolve(exported('png')), async (format) => exported(format));
      expect(text).toBe(copied);
      expect(calls.some((call) => call.startsWith('copyText'))).toBe(copied !== '');
    }
  });

  it('reports a failed keep although the export exists', async () => {
    const { services } = recorder({ exportScreenshot: '/home/u/Desktop/Board.png', writeScreenshotEdit: 'The edited screenshot is not a PNG' });
    const failing = { ...services, writeScreenshotEdit: async () => Promise.reject('The edited screenshot is not a PNG') };
    await expect(editor_window_actions(PATH, failing).save!(Promise.resolve(exported('png')), async (format) => exported(format))).rejects.toBe(
      'The edited screenshot is not a PNG',
    );
  });

  it('reads the path from the address fragment', () => {
    expect(path_from_hash('#screenshot-editor?path=%2Fhome%2Fu%2FTeam+board+%231.png')).toBe('/home/u/Team board #1.png');
    expect(path_from_hash('#screenshot-editor')).toBeNull();
  });
});
