import { useCallback, useEffect, useRef, useState } from 'react';
import { COUNTDOWN_SECONDS, CANNOT_RECORD, MAX_TAKE_MS, microphone_constraints, microphone_refused, TAKE_RATE, TAKE_UNREADABLE, take_problem } from './take_rules';
import { decodes_back, resampled, start_voice_capture, type VoiceCapture } from './voice_capture';
import { wav_file } from './wav_file';

export type RecorderState =
  | { readonly phase: 'idle' }
  | { readonly phase: 'opening' }
  | { readonly phase: 'countdown'; readonly seconds: number }
  | { readonly phase: 'recording'; readonly elapsedMs: number; readonly level: number }
  | { readonly phase: 'finishing' }
  | { readonly phase: 'take'; readonly wav: Blob; readonly address: string; readonly durationMs: number }
  | { readonly phase: 'failed'; readonly message: string; readonly microphoneRefused: boolean };

export interface TakePlayer {
  /** The video starts playing muted from where the take begins. */
  readonly started: () => void;
  /** The video stops with the take. */
  readonly ended: () => void;
}

const TICK_MS = 100;

function refused(error: unknown): boolean {
  return error instanceof DOMException && (error.name === 'NotAllowedError' || error.name === 'SecurityError');
}

/**
 * One voiceover take at a time: the microphone opened, a countdown, the capture while the video
 * plays, and the take resampled to 48 kHz mono and encoded as WAV. Everything it opened is closed
 * when the take ends, fails or the recorder goes away.
 */
export function useVoiceRecorder(desktop: boolean, player: TakePlayer) {
  const [state, setState] = useState<RecorderState>({ phase: 'idle' });
  const capture = useRef<VoiceCapture | null>(null);
  const timers = useRef<number[]>([]);
  const address = useRef<string | null>(null);
  const playerRef = useRef(player);
  playerRef.current = player;
  const stopRef = useRef<() => void>(() => undefined);
  // The microphone while the countdown runs, before a capture owns it.
  const opened = useRef<MediaStream | null>(null);

  const clearTimers = () => {
    for (const timer of timers.current) window.clearInterval(timer);
    timers.current = [];
  };
  const forgetTake = () => {
    if (address.current !== null) URL.revokeObjectURL(address.current);
    address.current = null;
  };

  const stop = useCallback(async () => {
    const running = capture.current;
    if (running === null) return;
    capture.current = null;
    clearTimers();
    playerRef.current.ended();
    setState({ phase: 'finishing' });
    try {
      const take = await running.stop();
      const samples = await resampled(take, TAKE_RATE);
      const durationMs = Math.round((samples.length / TAKE_RATE) * 1000);
      const problem = take_problem(durationMs);
      if (problem !== null) return setState({ phase: 'failed', message: problem, microphoneRefused: false });
      const wav = wav_file(samples, TAKE_RATE);
      if (!(await decodes_back(wav))) return setState({ phase: 'failed', message: TAKE_UNREADABLE, microphoneRefused: false });
      const blob = new Blob([wav], { type: 'audio/wav' });
      forgetTake();
      address.current = URL.createObjectURL(blob);
      setState({ phase: 'take', wav: blob, address: address.current, durationMs });
    } catch {
      setState({ phase: 'failed', message: TAKE_UNREADABLE, microphoneRefused: false });
    }
  }, []);
  stopRef.current = () => void stop();

  const record = useCallback(async () => {
    forgetTake();
    if (navigator.mediaDevices?.getUserMedia === undefined) return setState({ phase: 'failed', message: CANNOT_RECORD, microphoneRefused: false });
    setState({ phase: 'opening' });
    let stream: MediaStream;
    try {
      stream = await navigator.mediaDevices.getUserMedia(microphone_constraints(null));
    } catch (error) {
      return setState(refused(error) ? { phase: 'failed', message: microphone_refused(desktop), microphoneRefused: true } : { phase: 'failed', message: CANNOT_RECORD, microphoneRefused: false });
    }
    opened.current = stream;
    let left = COUNTDOWN_SECONDS;
    setState({ phase: 'countdown', seconds: left });
    const countdown = window.setInterval(async () => {
      left -= 1;
      if (left > 0) return setState({ phase: 'countdown', seconds: left });
      clearTimers();
      opened.current = null;
      const started = await start_voice_capture(stream);
      if (started === null) {
        for (const track of stream.getTracks()) track.stop();
        return setState({ phase: 'failed', message: CANNOT_RECORD, microphoneRefused: false });
      }
      capture.current = started;
      playerRef.current.started();
      const since = performance.now();
      setState({ phase: 'recording', elapsedMs: 0, level: 0 });
      timers.current.push(
        window.setInterval(() => {
          const elapsedMs = performance.now() - since;
          if (elapsedMs >= MAX_TAKE_MS) return stopRef.current();
          setState({ phase: 'recording', elapsedMs, level: started.level() });
        }, TICK_MS),
      );
    }, 1000);
    timers.current.push(countdown);
  }, [desktop]);

  const retake = useCallback(() => {
    forgetTake();
    setState({ phase: 'idle' });
  }, []);

  useEffect(
    () => () => {
      clearTimers();
      for (const track of opened.current?.getTracks() ?? []) track.stop();
      capture.current?.cancel();
      capture.current = null;
      forgetTake();
    },
    [],
  );

  return { state, record: () => void record(), stop: () => void stop(), retake };
}
