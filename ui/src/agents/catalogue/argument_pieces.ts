import type { JsonSchema } from './tool_record';

/** The argument schemas that the core, version and edit tools share, with their exact descriptions. */
export const VIDEO_ID: JsonSchema = { type: 'string', description: 'Video ID from list_videos.' };

export const VERSION_ID: JsonSchema = {
  type: 'string',
  description:
    "Optional version from list_versions. Omit for Main, the recording's own edit (what every call did before versions). Each version has its own edits, revision and undo history; the transcript and media are shared.",
};

/** The two arguments that name the edit a project tool works on. */
export const VIDEO_AND_VERSION: Readonly<Record<string, JsonSchema>> = { videoId: VIDEO_ID, versionId: VERSION_ID };

export const EXPECTED_REVISION: JsonSchema = {
  type: 'integer',
  description: "Optional. The editRevision you last read; the edit is refused if the video changed since, so you never overwrite someone's newer work.",
};

export function item_id(kind: string): JsonSchema {
  return {
    type: 'string',
    description: `Optional ${kind} ID. Reusing an ID updates that ${kind} instead of adding another, so retries are safe. Omit to create a new one; the result returns its ID.`,
  };
}

export function source_time(text: string): JsonSchema {
  return { type: 'number', minimum: 0, description: `${text} Source-time milliseconds.` };
}

export function frame_fraction(text: string): JsonSchema {
  return { type: 'number', minimum: 0, maximum: 1, description: `${text} Fraction of the output frame, 0–1.` };
}

export function colour(text: string): JsonSchema {
  return { type: 'string', description: `${text} Hex color such as #ffffff.` };
}

/** A version id names a version only as a non-empty text other than "main"; anything else is Main. */
export function version_argument(value: unknown): string | null {
  return typeof value === 'string' && value !== '' && value !== 'main' ? value : null;
}
