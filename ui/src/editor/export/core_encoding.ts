import type { DesktopApi } from '../../desktop/desktop_api';
import type { CoreEncoding } from './pipeline/core_encoding_types';

type EncodingMethods = Pick<DesktopApi, 'beginExportEncoding' | 'addExportFrame' | 'addExportAudio' | 'finishExportEncoding' | 'cancelExportEncoding'>;

/** The core's encoder of exports through the window's bridge. */
export function core_encoding(api: EncodingMethods): CoreEncoding {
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
  };
}
