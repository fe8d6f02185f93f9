import { type ProjectEntry, project_file_path, read_project_entry } from '../common/project/project_entry';
import { platform_feature_on, platform_unavailable_text, type PlatformInfo } from '../desktop/platform_info';
import { media_names, mix_to_mono, needs_interface_decoding } from './transcription_model';
import { PLACES } from '../common/platform_names';

const NO_AUDIO = 'This video has no audio to transcribe.';
const NOT_DECODED = `This video's audio could not be decoded on ${PLACES.this_computer}.`;
const SPEECH_RATE = 16_000;

/** What starting a transcription needs of the window. */
export interface StartServices {
  readonly platform: PlatformInfo;
  readonly startTranscription: (id: string) => Promise<unknown>;
  readonly writeTranscriptionAudio: (projectId: string, samples: Float32Array<ArrayBuffer>) => Promise<unknown>;
  /** The address through which the web view fetches a file of the project. */
  readonly fileAddress: (path: string) => string | null;
  readonly fetch: (address: string) => Promise<Response>;
  /** The channels of the encoded audio, resampled to 16 kHz. */
  readonly decode: (encoded: ArrayBuffer) => Promise<readonly Float32Array[]>;
}

/** The channels of encoded audio at 16 kHz, decoded by the web view. */
export async function decode_at_speech_rate(encoded: ArrayBuffer): Promise<readonly Float32Array[]> {
  const context = new OfflineAudioContext(1, SPEECH_RATE, SPEECH_RATE);
  const buffer = await context.decodeAudioData(encoded);
  return Array.from({ length: buffer.numberOfChannels }, (_, channel) => buffer.getChannelData(channel));
}

/**
 * Starts the project's transcription; media that the core cannot read are decoded here first and
 * handed over as samples (`onDecoding` is called as that begins). Gives the project as the core
 * answers it, or throws the sentence to show.
 */
export async function start_local_transcription(services: StartServices, project: ProjectEntry, onDecoding: () => void): Promise<ProjectEntry> {
  if (!platform_feature_on(services.platform, 'localTranscription')) {
    throw new Error(`Transcribing on this computer: ${platform_unavailable_text(services.platform)}`);
  }
  if (needs_interface_decoding(project)) {
    onDecoding();
    const name = media_names(project)[0];
    if (name === undefined) throw new Error(NO_AUDIO);
    const address = services.fileAddress(project_file_path(project, name));
    if (address === null) throw new Error(NO_AUDIO);
    const response = await services.fetch(address);
    if (!response.ok) throw new Error(`Could not read the video (${response.status})`);
    let channels: readonly Float32Array[];
    try {
      channels = await services.decode(await response.arrayBuffer());
    } catch {
      throw new Error(NOT_DECODED);
    }
    if (channels.length === 0) throw new Error(NOT_DECODED);
    await services.writeTranscriptionAudio(project.id, mix_to_mono(channels));
  }
  const answered = read_project_entry(await services.startTranscription(project.id));
  return answered ?? project;
}
