import type { DesktopApi } from '../../desktop/desktop_api';
import { file_path_of } from '../../desktop/file_url';
import type { CoreEncoding } from './pipeline/core_encoding_types';

type EncodingMethods = Pick<
  DesktopApi,
  'beginExportEncoding' | 'addExportFrame' | 'addExportAudio' | 'finishExportEncoding' | 'cancelExportEncoding' | 'openExportRecording' | 'addExportLayer' | 'addExportOverlay' | 'addExportComposedFrame'
>;

const NOT_A_LOCAL_FILE = 'The recording is not a file on this computer.';

/** The core's encoder of exports through the window's bridge. */
export function core_encoding(api: EncodingMethods, origin: string = globalThis.location?.origin ?? ''): CoreEncoding {
  return {
    begin: async (settings) => {
      const id = await api.beginExportEncoding(settings.format, settings.width, settings.height, settings.fps, settings.videoBitrate, settings.audioBitrate);
      if (typeof id !== 'string') throw new Error('The application did not start encoding the export.');
      return id;
    },
    frame: (id, index, isKeyFrame, rgba) => api.addExportFrame(id, index, isKeyFrame, rgba),
    audio: (id, index, samples) => api.addExportAudio(id, index, samples),
    finish: async (id) => {
      const bytes = await api.finishExportEncoding(id);
      if (!(bytes instanceof Uint8Array)) throw new Error('The application did not give back the exported file.');
      return bytes as Uint8Array<ArrayBuffer>;
    },
    cancel: (id) => api.cancelExportEncoding(id),
    openRecording: async (id, address, layer = 'screen') => {
      const path = file_path_of(address, origin);
      if (path === null) throw new Error(NOT_A_LOCAL_FILE);
      return api.openExportRecording(id, path, layer);
    },
    layer: (id, index, yuv) => api.addExportLayer(id, index, yuv),
    overlay: (id, index, pixels, kind = 'over') => api.addExportOverlay(id, index, pixels, pixels.rgba, kind),
    composedFrame: (id, index, isKeyFrame, frame) => api.addExportComposedFrame(id, index, isKeyFrame, frame.sourceUs, frame.underLayer, frame.placement, frame.overLayer, frame.camera, frame.cameraShadow),
  };
}
