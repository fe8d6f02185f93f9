/** The four hints every tool declares to agents. */
export interface ToolAnnotations {
  readonly readOnlyHint: boolean;
  readonly destructiveHint: boolean;
  readonly idempotentHint: boolean;
  readonly openWorldHint: boolean;
}

export type JsonSchema = Readonly<Record<string, unknown>>;

export interface InputSchema {
  readonly type: 'object';
  readonly properties: Readonly<Record<string, JsonSchema>>;
  readonly required: readonly string[];
  readonly additionalProperties: false;
}

/**
 * One MCP tool: what agents are shown of it and its call, which gets the backend adapter and the
 * arguments object and fails with an error whose message the agent reads.
 */
export interface ToolRecord<Backend = unknown> {
  readonly name: string;
  readonly title: string;
  readonly description: string;
  readonly inputSchema: InputSchema;
  readonly annotations: ToolAnnotations;
  readonly write: boolean;
  readonly call: (backend: Backend, args: Readonly<Record<string, unknown>>) => Promise<unknown>;
}

/** What `tools/list` shows of a tool. */
export type ToolDefinition = Pick<ToolRecord, 'name' | 'title' | 'description' | 'inputSchema' | 'annotations'>;

export const READ_ONLY: ToolAnnotations = { readOnlyHint: true, destructiveHint: false, idempotentHint: true, openWorldHint: false };
export const IDEMPOTENT_WRITE: ToolAnnotations = { readOnlyHint: false, destructiveHint: false, idempotentHint: true, openWorldHint: false };

export function input_schema(properties: Readonly<Record<string, JsonSchema>>, required: readonly string[] = []): InputSchema {
  return { type: 'object', properties, required, additionalProperties: false };
}
