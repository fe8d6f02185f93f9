import { useListen } from '../common/use_listen';
import { useWindowServices } from '../desktop/window_context';
import { read_transcription_progress, type TranscriptionProgress } from './transcription_model';

/** Calls `handle` with every readable "transcription-progress" event while the component is drawn. */
export function useTranscriptionProgress(handle: (event: TranscriptionProgress) => void): void {
  const { listeners } = useWindowServices();
  useListen(listeners.on_transcription_progress, (payload: unknown) => {
    const event = read_transcription_progress(payload);
    if (event !== null) handle(event);
  });
}
