import type { Invoke, RawBody } from './command_transport';

/** What the exporter hands over when a publish render is done. */
export interface PublishResult {
  readonly blob: Blob;
  readonly editRevision: number;
  readonly durationMs: number;
  readonly audioRanges: readonly { readonly startMs: number; readonly endMs: number }[];
  readonly versionId?: string | null;
}

export interface SopFrame {
  readonly width: number;
  readonly height: number;
  readonly role?: string;
}

export type ImageSource = Blob | Uint8Array<ArrayBuffer> | ArrayBuffer | ArrayBufferView<ArrayBuffer>;

const MAIN_VERSION_ID = 'main';
const DEFAULT_PUBLISH_TYPE = 'video/mp4';
const DEFAULT_FRAME_ROLE = 'image';

/** Reading first means a blob that cannot be read rejects before anything is sent. */
async function blobBytes(blob: Blob): Promise<Uint8Array<ArrayBuffer>> {
  return new Uint8Array(await blob.arrayBuffer());
}

function imageBytes(image: ImageSource): Promise<RawBody> | RawBody {
  if (image instanceof Blob) return blobBytes(image);
  if (image instanceof Uint8Array || image instanceof ArrayBuffer) return image;
  return new Uint8Array(image.buffer, image.byteOffset, image.byteLength);
}

/** Header values that may hold any text travel percent-encoded; the core decodes them. */
const encoded = encodeURIComponent;

function versionHeader(versionId: string | null | undefined): Record<string, string> {
  return versionId && versionId !== MAIN_VERSION_ID ? { 'x-version-id': versionId } : {};
}

/** The `desktop_api` methods of the commands that receive a body of bytes and headers. */
export function createRawBodyMethods(invoke: Invoke) {
  const send = (command: string, body: RawBody, headers: Record<string, string> = {}) =>
    invoke(command, body, { headers });
  return {
    // Renders are sent as the Blob itself: a file of gigabytes never sits whole in script memory.
    finishPublish: (projectId: string, result: PublishResult) =>
      send('finish_publish', result.blob, {
        'x-project-id': projectId,
        'x-edit-revision': String(result.editRevision),
        'x-duration-ms': String(Math.round(result.durationMs)),
        'x-mime-type': result.blob.type || DEFAULT_PUBLISH_TYPE,
        'x-audio-ranges': JSON.stringify(result.audioRanges),
        ...versionHeader(result.versionId),
      }),
    writeProjectFile: async (projectId: string, fileName: string, blob: Blob, versionId?: string | null) =>
      send('write_project_file', await blobBytes(blob), {
        'x-project-id': projectId,
        'x-file-name': fileName,
        ...versionHeader(versionId),
      }),
    saveExportToFolder: (folder: string, fileName: string, blob: Blob) =>
      send('save_export_to_folder', blob, { 'x-folder': encoded(folder), 'x-file-name': encoded(fileName) }),
    // One rendered frame (BT.709 YUV 4:2:0 planes, packed) and a chunk of sound (interleaved stereo floats) of an export the core encodes.
    addExportFrame: (encodingId: string, index: number, isKeyFrame: boolean, yuv: Uint8Array<ArrayBuffer>) =>
      send('add_export_frame', yuv, { 'x-encoding-id': encodingId, 'x-frame-index': String(index), 'x-key-frame': isKeyFrame ? '1' : '0' }),
    addExportLayer: (encodingId: string, index: number, yuv: Uint8Array<ArrayBuffer>) =>
      send('add_export_layer', yuv, { 'x-encoding-id': encodingId, 'x-layer-index': String(index) }),
    addExportOverlay: (
      encodingId: string,
      index: number,
      rect: { readonly x: number; readonly y: number; readonly width: number; readonly height: number },
      rgba: Uint8Array<ArrayBuffer>,
      kind: 'over' | 'camera-shadow' = 'over',
    ) =>
      send('add_export_overlay', rgba, {
        'x-encoding-id': encodingId,
        'x-layer-kind': kind,
        'x-layer-index': String(index),
        'x-layer-x': String(rect.x),
        'x-layer-y': String(rect.y),
        'x-layer-width': String(rect.width),
        'x-layer-height': String(rect.height),
      }),
    addExportAudio: (encodingId: string, index: number, samples: Float32Array<ArrayBuffer>) =>
      send('add_export_audio', new Uint8Array(samples.buffer, samples.byteOffset, samples.byteLength), { 'x-encoding-id': encodingId, 'x-chunk-index': String(index) }),
    saveExport: (projectId: string, fileName: string, blob: Blob) =>
      send('save_export', blob, { 'x-project-id': projectId, 'x-file-name': fileName }),
    appendCameraChunk: async (projectId: string, fileName: string, offset: number, blob: Blob) =>
      send('append_camera_chunk', await blobBytes(blob), {
        'x-project-id': projectId,
        'x-file-name': fileName,
        'x-offset': String(offset),
      }),
    saveCloudScreenshot: async (blob: Blob, title: string, shareUrl?: string | null) =>
      send('save_cloud_screenshot', await blobBytes(blob), {
        'x-title': encoded(title),
        ...(shareUrl ? { 'x-share-url': encoded(shareUrl) } : {}),
      }),
    saveExportFile: async (blob: Blob, fileName: string) =>
      send('save_export_file', await blobBytes(blob), { 'x-file-name': encoded(fileName) }),
    writeScreenshotEdit: async (path: string, blob: Blob) =>
      send('write_screenshot_edit', await blobBytes(blob), { 'x-path': encoded(path) }),
    exportScreenshot: async (blob: Blob, fileName: string, format: string, withDialog: boolean) =>
      send('export_screenshot', await blobBytes(blob), {
        'x-file-name': encoded(fileName),
        'x-format': format,
        'x-dialog': withDialog ? '1' : '0',
      }),
    writeTranscriptionAudio: (projectId: string, samples: Float32Array<ArrayBuffer>) =>
      send('write_transcription_audio', new Uint8Array(samples.buffer, samples.byteOffset, samples.byteLength), {
        'x-project-id': projectId,
      }),
    recognizeTextBytes: async (image: ImageSource) => send('recognize_text_bytes', await imageBytes(image)),
    writeSopExportFile: (sopId: string, fileName: string, body: RawBody) =>
      send('write_sop_export_file', body, { 'sop-id': sopId, 'file-name': fileName }),
    writeSopAsset: async (sopId: string, assetId: string, blob: Blob) =>
      send('write_sop_asset', await blobBytes(blob), { 'sop-id': sopId, 'asset-id': assetId }),
    editorSopFrame: async (sopId: string, blob: Blob, frame: SopFrame) =>
      send('editor_sop_frame', await blobBytes(blob), {
        'x-sop-id': sopId,
        'x-width': String(Math.round(frame.width)),
        'x-height': String(Math.round(frame.height)),
        'x-role': frame.role ?? DEFAULT_FRAME_ROLE,
      }),
  };
}

export type RawBodyMethods = ReturnType<typeof createRawBodyMethods>;
