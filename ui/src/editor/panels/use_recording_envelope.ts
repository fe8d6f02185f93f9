import { useCallback, useEffect, useRef, useState } from 'react';
import { error_text } from '../../common/error_text';
import { load_audio_envelope, type AudioEnvelope } from '../../edit_model/audio/audio_envelope';

export type EnvelopeState = { readonly status: 'idle' | 'loading' } | { readonly status: 'ready'; readonly envelope: AudioEnvelope } | { readonly status: 'failed'; readonly message: string };

export const AUDIO_NOT_ANALYZED = "The recording's audio could not be analyzed.";

/** The recording's level envelope, read once when first asked for and shared by whoever asks. */
export function useRecordingEnvelope(address: string): { readonly state: EnvelopeState; readonly request: () => void } {
  const [state, setState] = useState<EnvelopeState>({ status: 'idle' });
  const started = useRef(false);
  const alive = useRef(true);
  useEffect(
    () => () => {
      alive.current = false;
    },
    [],
  );
  const request = useCallback(() => {
    if (started.current) return;
    started.current = true;
    setState({ status: 'loading' });
    load_audio_envelope(address).then(
      (envelope) => alive.current && setState({ status: 'ready', envelope }),
      (error: unknown) => alive.current && setState({ status: 'failed', message: error_text(error, AUDIO_NOT_ANALYZED) }),
    );
  }, [address]);
  return { state, request };
}
