import { useMemo } from 'react';
import { file_url } from '../desktop/file_url';
import { useWindowServices } from '../desktop/window_context';
import { decode_at_speech_rate, type StartServices } from './start_local_transcription';

/** What starting a transcription needs, from the window's services. */
export function useStartServices(): StartServices {
  const { bridge, desktop_api, platform } = useWindowServices();
  return useMemo(
    () => ({
      platform,
      startTranscription: (id: string) => desktop_api.startTranscription(id),
      writeTranscriptionAudio: (projectId: string, samples: Float32Array<ArrayBuffer>) => desktop_api.writeTranscriptionAudio(projectId, samples),
      fileAddress: (path: string) => file_url(bridge, path),
      fetch: (address: string) => fetch(address),
      decode: decode_at_speech_rate,
    }),
    [bridge, desktop_api, platform],
  );
}
