import { useEffect, useRef, useState } from 'react';
import type { DecodedAudioCache } from '../export/mix/clip_audio';
import type { MixClip } from '../export/mix/mix_plan';
import { PeakCache } from '../export/mix/peak_cache';
import type { Peaks } from '../export/mix/peaks';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';
import { bar_height, WAVEFORM_OPACITY, WAVEFORM_STEP_PX, waveform_peaks } from './clip_waveform';

/** Waveform peaks by media id: null when the media has no address to read it from. */
export type ClipPeaks = (mediaId: string) => Promise<Peaks> | null;

/** The editor's waveform peaks: kept in local storage, decoded through the preview's audio cache from where `addressOf` says. */
export function editor_clip_peaks(decoded: DecodedAudioCache, addressOf: (mediaId: string) => string | null): ClipPeaks {
  // Reaching local storage can throw in a web view that refuses it; the cache treats that as a miss.
  const storage = { getItem: (key: string) => window.localStorage.getItem(key), setItem: (key: string, value: string) => window.localStorage.setItem(key, value) };
  const cache = new PeakCache(storage, decoded, globalThis);
  return (mediaId) => {
    const address = addressOf(mediaId);
    return address === null ? null : cache.peaks(mediaId, address);
  };
}

export interface ClipWaveformProps {
  readonly peaks: ClipPeaks;
  /** The clip as the mix plays it; null while it is not heard anywhere in the edit. */
  readonly clip: MixClip | null;
  readonly map: EditTimelineMap;
  /** The part of the recording the clip's box covers. */
  readonly box: TimeRange;
  readonly colour: string;
}

function usePeaks(source: ClipPeaks, mediaId: string | null): Peaks | null {
  const [loaded, setLoaded] = useState<{ readonly mediaId: string; readonly peaks: Peaks } | null>(null);
  useEffect(() => {
    if (mediaId === null) return undefined;
    let live = true;
    // A clip whose sound cannot be read simply shows no waveform; the preview reports the failure.
    source(mediaId)?.then((peaks) => live && setLoaded({ mediaId, peaks })).catch(() => undefined);
    return () => {
      live = false;
    };
  }, [source, mediaId]);
  return loaded !== null && loaded.mediaId === mediaId ? loaded.peaks : null;
}

/** The clip's waveform behind its name, drawn again only when the clip, the edit or the box's size changes. */
export function ClipWaveform({ peaks: source, clip, map, box, colour }: ClipWaveformProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [size, setSize] = useState({ width: 0, height: 0 });
  const peaks = usePeaks(source, clip?.mediaId ?? null);

  useEffect(() => {
    const element = canvas.current;
    if (element === null) return undefined;
    const observer = new ResizeObserver(([entry]) => {
      if (entry !== undefined) setSize({ width: Math.round(entry.contentRect.width), height: Math.round(entry.contentRect.height) });
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  useEffect(() => {
    const element = canvas.current;
    const context = element?.getContext('2d');
    if (element === null || context === null || context === undefined) return;
    const scale = Math.min(2, window.devicePixelRatio || 1);
    element.width = Math.max(1, Math.round(size.width * scale));
    element.height = Math.max(1, Math.round(size.height * scale));
    context.clearRect(0, 0, element.width, element.height);
    if (peaks === null || clip === null || size.width <= 0) return;
    const columnPeaks = waveform_peaks(peaks, clip, map, box, Math.floor(size.width / WAVEFORM_STEP_PX));
    context.fillStyle = colour;
    context.globalAlpha = WAVEFORM_OPACITY;
    const middle = element.height / 2;
    const bar = Math.max(1, (WAVEFORM_STEP_PX - 0.5) * scale);
    columnPeaks.forEach((peak, column) => {
      const half = Math.max(0.5 * scale, bar_height(peak) * middle * 0.9);
      context.fillRect(column * WAVEFORM_STEP_PX * scale, middle - half, bar, half * 2);
    });
  }, [peaks, clip, map, box.startMs, box.endMs, colour, size]);

  return <canvas ref={canvas} className="pointer-events-none absolute inset-0 size-full" aria-hidden data-waveform />;
}
