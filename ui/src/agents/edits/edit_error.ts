import { AudioOpError } from '../../edit_model/audio/audio_tracks';
import { TitleInputError } from '../../edit_model/look/title_inputs';
import { TrackOpError } from '../../edit_model/tracks/overlay_tracks';

/** An edit operation refused; the message is the one sentence the agent reads. */
export class McpEditError extends Error {
  override readonly name = 'McpEditError';
}

/** A media overlay change that cannot be made; the message says why. */
export class MediaOpError extends Error {
  override readonly name = 'MediaOpError';
}

/** The refusals of the model's own checks as edit errors with the same sentence; anything else unchanged. */
export function as_edit_error(error: unknown): unknown {
  if (error instanceof McpEditError) return error;
  if (error instanceof TrackOpError || error instanceof AudioOpError || error instanceof MediaOpError || error instanceof TitleInputError) {
    return new McpEditError(error.message);
  }
  return error;
}

/** A model result that is a TrackOpError, thrown as the agent's sentence. */
export function unwrap<T>(result: T | TrackOpError): T {
  if (result instanceof TrackOpError) throw new McpEditError(result.message);
  return result;
}
