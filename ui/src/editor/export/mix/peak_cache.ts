import { decode_clip, type AudioDecodePlatform, type DecodedAudioCache } from './clip_audio';
import { compute_peaks, PEAKS_STORAGE_PREFIX, read_stored_peaks, stored_peaks, type Peaks } from './peaks';

/** The part of local storage the peak cache uses. */
export interface PeakStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/** Waveform peaks of clips: memory first, then local storage, else decoded and computed. */
export class PeakCache {
  private readonly memory = new Map<string, Peaks>();

  constructor(
    private readonly storage: PeakStorage | null,
    private readonly decoded: DecodedAudioCache,
    private readonly platform: AudioDecodePlatform,
  ) {}

  async peaks(key: string, address: string, signal?: AbortSignal): Promise<Peaks> {
    const known = this.memory.get(key);
    if (known !== undefined) return known;
    const stored = read_stored_peaks(this.read(key));
    if (stored !== null) {
      this.memory.set(key, stored);
      return stored;
    }
    const planes = await this.decoded.load(key, () => decode_clip(address, signal, this.platform));
    const peaks = compute_peaks(planes.planes, planes.sampleRate);
    this.memory.set(key, peaks);
    try {
      this.storage?.setItem(PEAKS_STORAGE_PREFIX + key, stored_peaks(peaks));
    } catch {
      // A full or refused storage only means the peaks are computed again next time.
    }
    return peaks;
  }

  private read(key: string): string | null {
    try {
      return this.storage?.getItem(PEAKS_STORAGE_PREFIX + key) ?? null;
    } catch {
      return null;
    }
  }
}
