export * from '../../common/guide/sensitive_values';
