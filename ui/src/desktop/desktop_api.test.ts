import { describe, expect, expectTypeOf, it } from 'vitest';
import type { Bridge } from './bridge';
import type { InvokeOptions, RawBody } from './command_transport';
import { create_desktop_api, type DesktopApi } from './desktop_api';

interface Sent {
  readonly command: string;
  readonly payload: object | RawBody | undefined;
  readonly headers: Readonly<Record<string, string>> | undefined;
}

/** A bridge that records what the client sends and answers every call with the command's name. */
function recordingBridge() {
  const sent: Sent[] = [];
  const emitted: { target: string | null; event: string; payload: unknown }[] = [];
  let failEmits = false;
  const bridge: Bridge = {
    invoke: (command: string, payload?: object | RawBody, options?: InvokeOptions) => {
      sent.push({ command, payload, headers: options?.headers });
      return Promise.resolve(`reply of ${command}`);
    },
    listen: () => Promise.resolve(() => undefined),
    emit: (event, payload) => {
      emitted.push({ target: null, event, payload });
      return Promise.resolve();
    },
    emitTo: (target, event, payload) => {
      emitted.push({ target, event, payload });
      return failEmits ? Promise.reject(new Error('no window countdown')) : Promise.resolve();
    },
    convertFileSrc: (path) => path,
    shell: {
      openUrl: () => Promise.resolve(),
      reveal: () => Promise.resolve(),
      startDragging: () => Promise.resolve(),
      closeWindow: () => Promise.resolve(),
    },
  };
  const api = create_desktop_api(bridge);
  return { api, sent, emitted, failEmitsTo: () => (failEmits = true) };
}

function bytes(...values: number[]): Uint8Array<ArrayBuffer> {
  return new Uint8Array(values);
}

describe('desktop_api command methods', () => {
  it.each<[string, (api: DesktopApi) => Promise<unknown>, string, object]>([
    ['no arguments as an empty object', (api) => api.platformInfo(), 'platform_info', {}],
    ['positional arguments under their keys', (api) => api.renameProject('p1', 'Demo'), 'rename_project', { id: 'p1', title: 'Demo' }],
    ['a left-out optional as null', (api) => api.showMain(), 'show_main', { projectId: null }],
    ['a given optional unchanged', (api) => api.showMain('p1'), 'show_main', { projectId: 'p1' }],
    ['a leading optional as null', (api) => api.takeScreenshot(undefined, 'Shot'), 'take_screenshot', { source: null, name: 'Shot' }],
    [
      'trailing optionals as null',
      (api) => api.uploadScreenshot('/s/a.png'),
      'upload_screenshot',
      { path: '/s/a.png', width: null, height: null },
    ],
    ['a left-out focus as false', (api) => api.showTeleprompter(), 'show_teleprompter', { focus: false }],
    ['a given focus unchanged', (api) => api.showTeleprompter(true), 'show_teleprompter', { focus: true }],
    ['a left-out capture choice as false', (api) => api.startSopCapture(), 'start_sop_capture', { withoutAccessibility: false }],
    [
      'a left-out overwrite as false and revision as null',
      (api) => api.saveSopDocument('s1', { steps: [] }),
      'save_sop_document',
      { id: 's1', document: { steps: [] }, baseRevision: null, overwrite: false },
    ],
    [
      'a left-out force as false and fingerprint as null',
      (api) => api.sopCloudSave('s1', {}),
      'sop_cloud_save',
      { id: 's1', document: {}, force: false, fingerprint: null },
    ],
    ['a left-out force of the token absent', (api) => api.cloudToken(), 'cloud_token', {}],
    ['a given force of the token unchanged', (api) => api.cloudToken(false), 'cloud_token', { force: false }],
    ['a JSON null argument unchanged', (api) => api.saveCaptionTrack('p1', null), 'save_caption_track', { id: 'p1', track: null }],
  ])('sends %s', async (_case, call, command, payload) => {
    const { api, sent } = recordingBridge();
    await expect(call(api)).resolves.toBe(`reply of ${command}`);
    expect(sent).toEqual([{ command, payload, headers: undefined }]);
  });

  it('takes exactly the positional parameters of each command', () => {
    const { api } = recordingBridge();
    expectTypeOf(api.platformInfo).parameters.toEqualTypeOf<[]>();
    expectTypeOf(api.showMain).parameters.toEqualTypeOf<[(string | null | undefined)?]>();
    expectTypeOf(api.takeScreenshot).parameters.toEqualTypeOf<[object | null | undefined, string]>();
    expectTypeOf(api.failPublish).parameters.toEqualTypeOf<[string, number, string, (string | null | undefined)?]>();
    expectTypeOf(api.cloudToken).parameters.toEqualTypeOf<[(boolean | undefined)?]>();
  });
});

describe('desktop_api area and countdown methods', () => {
  const area = { displayId: 1, x: 10, y: 20, width: 300, height: 200 };

  it.each<[string, (api: DesktopApi) => Promise<unknown>, object]>([
    ['no area and no options', (api) => api.openAreaPicker(), { current: null, purpose: null }],
    ['remembered false like no options', (api) => api.openAreaPicker(null, { remembered: false }), { current: null, purpose: null }],
    [
      'an area, a purpose and remembered',
      (api) => api.openAreaPicker(area, { purpose: 'text', remembered: true }),
      { current: area, purpose: 'text', remembered: true },
    ],
  ])('opens the area picker with %s', async (_case, call, payload) => {
    const { api, sent } = recordingBridge();
    await call(api);
    expect(sent).toEqual([{ command: 'open_area_picker', payload, headers: undefined }]);
  });

  it('sends every field of a selected area with missing pixel sizes as null', async () => {
    const { api, sent } = recordingBridge();
    await api.areaSelected({ x: 1, y: 2, width: 30, height: 40 });
    await api.areaSelected({ x: 1, y: 2, width: 30, height: 40, pixelWidth: 60, pixelHeight: 80 });
    expect(sent.map((s) => s.payload)).toEqual([
      { x: 1, y: 2, width: 30, height: 40, pixelWidth: null, pixelHeight: null },
      { x: 1, y: 2, width: 30, height: 40, pixelWidth: 60, pixelHeight: 80 },
    ]);
  });

  it('emits the picker events to every window and the countdown value to the countdown', async () => {
    const { api, sent, emitted, failEmitsTo } = recordingBridge();
    await api.confirmAreaPicker();
    await api.cancelAreaPicker();
    await api.resizeOpenArea({ width: 640, height: 480 });
    await api.setCountdownValue(3);
    failEmitsTo();
    await expect(api.setCountdownValue(2)).resolves.toBeUndefined();
    expect(sent).toEqual([]);
    expect(emitted).toEqual([
      { target: null, event: 'area-confirm', payload: {} },
      { target: null, event: 'area-cancel', payload: {} },
      { target: null, event: 'area-resize', payload: { width: 640, height: 480 } },
      { target: 'countdown', event: 'countdown-value', payload: 3 },
      { target: 'countdown', event: 'countdown-value', payload: 2 },
    ]);
  });
});

describe('desktop_api raw-body methods', () => {
  const video = new Blob([bytes(1, 2, 3)], { type: 'video/webm;codecs=vp9' });
  const untyped = new Blob([bytes(9)]);
  const publish = { editRevision: 7, durationMs: 1234.5, audioRanges: [{ startMs: 0, endMs: 500 }] };

  it.each<[string, (api: DesktopApi) => Promise<unknown>, string, Uint8Array, Record<string, string>]>([
    [
      'a publish with its revision, rounded duration, type and ranges',
      (api) => api.finishPublish('p1', { ...publish, blob: video, versionId: 'v-abc123' }),
      'finish_publish',
      bytes(1, 2, 3),
      {
        'x-project-id': 'p1',
        'x-edit-revision': '7',
        'x-duration-ms': '1235',
        'x-mime-type': 'video/webm;codecs=vp9',
        'x-audio-ranges': '[{"startMs":0,"endMs":500}]',
        'x-version-id': 'v-abc123',
      },
    ],
    [
      'a publish of the main edit without a type as mp4',
      (api) => api.finishPublish('p1', { ...publish, blob: untyped, versionId: 'main' }),
      'finish_publish',
      bytes(9),
      {
        'x-project-id': 'p1',
        'x-edit-revision': '7',
        'x-duration-ms': '1235',
        'x-mime-type': 'video/mp4',
        'x-audio-ranges': '[{"startMs":0,"endMs":500}]',
      },
    ],
    [
      'a project file of the main edit without a version header',
      (api) => api.writeProjectFile('p1', 'thumbnail.png', untyped, 'main'),
      'write_project_file',
      bytes(9),
      { 'x-project-id': 'p1', 'x-file-name': 'thumbnail.png' },
    ],
    [
      'a project file of a version',
      (api) => api.writeProjectFile('p1', 'thumbnail.jpg', untyped, 'v-abc123'),
      'write_project_file',
      bytes(9),
      { 'x-project-id': 'p1', 'x-file-name': 'thumbnail.jpg', 'x-version-id': 'v-abc123' },
    ],
    [
      'an export to a folder with encoded names',
      (api) => api.saveExportToFolder('/home/ann/Clips & more', 'Q&A 100%.mp4', untyped),
      'save_export_to_folder',
      bytes(9),
      { 'x-folder': '%2Fhome%2Fann%2FClips%20%26%20more', 'x-file-name': 'Q%26A%20100%25.mp4' },
    ],
    [
      'a camera chunk with its decimal offset',
      (api) => api.appendCameraChunk('p1', 'camera.webm', 1048576, untyped),
      'append_camera_chunk',
      bytes(9),
      { 'x-project-id': 'p1', 'x-file-name': 'camera.webm', 'x-offset': '1048576' },
    ],
    [
      'a cloud screenshot without a share address',
      (api) => api.saveCloudScreenshot(untyped, 'Café + notes'),
      'save_cloud_screenshot',
      bytes(9),
      { 'x-title': 'Caf%C3%A9%20%2B%20notes' },
    ],
    [
      'a cloud screenshot with a share address',
      (api) => api.saveCloudScreenshot(untyped, 'a', 'https://x.test/s?id=1'),
      'save_cloud_screenshot',
      bytes(9),
      { 'x-title': 'a', 'x-share-url': 'https%3A%2F%2Fx.test%2Fs%3Fid%3D1' },
    ],
    [
      'a screenshot export with its dialog flag',
      (api) => api.exportScreenshot(untyped, 'Shot 1.png', 'png', true),
      'export_screenshot',
      bytes(9),
      { 'x-file-name': 'Shot%201.png', 'x-format': 'png', 'x-dialog': '1' },
    ],
    [
      'the memory of a sample view from its offset',
      (api) => api.writeTranscriptionAudio('p1', new Float32Array(new Float32Array([0, 1, -1]).buffer, 4, 1)),
      'write_transcription_audio',
      bytes(0, 0, 0x80, 0x3f),
      { 'x-project-id': 'p1' },
    ],
    [
      'a text image read from a blob',
      (api) => api.recognizeTextBytes(untyped),
      'recognize_text_bytes',
      bytes(9),
      {},
    ],
    [
      'a wrapped buffer view',
      (api) => api.recognizeTextBytes(new DataView(bytes(4, 5, 6).buffer, 1, 2)),
      'recognize_text_bytes',
      bytes(5, 6),
      {},
    ],
    [
      'a guide frame with rounded size and the default role',
      (api) => api.editorSopFrame('s1', untyped, { width: 1279.6, height: 719.4 }),
      'editor_sop_frame',
      bytes(9),
      { 'x-sop-id': 's1', 'x-width': '1280', 'x-height': '719', 'x-role': 'image' },
    ],
  ])('sends %s', async (_case, call, command, body, headers) => {
    const { api, sent } = recordingBridge();
    await call(api);
    expect(sent).toHaveLength(1);
    expect(sent[0]?.command).toBe(command);
    const payload = sent[0]?.payload;
    expect(new Uint8Array(payload instanceof Blob ? await payload.arrayBuffer() : (payload as ArrayBuffer))).toEqual(body);
    expect(sent[0]?.headers).toEqual(headers);
  });

  it('hands exports and publish renders over as the Blob itself, unread', async () => {
    const { api, sent } = recordingBridge();
    const file = new Blob([bytes(1)]);
    file.arrayBuffer = () => Promise.reject(new Error('read into script memory'));
    await api.saveExport('p1', 'a.mp4', file);
    await api.saveExportToFolder('/x', 'a.mp4', file);
    await api.finishPublish('p1', { ...publish, blob: file });
    expect(sent.every((call) => call.payload === file)).toBe(true);
  });

  it('sends a byte array unchanged', async () => {
    const { api, sent } = recordingBridge();
    const image = bytes(1, 2);
    const guide = bytes(3);
    await api.recognizeTextBytes(image);
    await api.writeSopExportFile('s1', 'Guide.docx', guide);
    expect(sent[0]?.payload).toBe(image);
    expect(sent[1]).toEqual({ command: 'write_sop_export_file', payload: guide, headers: { 'sop-id': 's1', 'file-name': 'Guide.docx' } });
  });

  it('rejects before sending anything when the blob cannot be read', async () => {
    const { api, sent } = recordingBridge();
    const unreadable = new Blob([bytes(1)]);
    unreadable.arrayBuffer = () => Promise.reject(new DOMException('The file could not be read', 'NotReadableError'));
    await expect(api.writeProjectFile('p1', 'a.png', unreadable)).rejects.toThrow('The file could not be read');
    expect(sent).toEqual([]);
  });
});
